# The two commands of the README: `make play` and `make test`. Each installs what is missing, configures and builds.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The browser build has its own folder; WEB=0 leaves it out of `make test` (its browser tests then skip).
WEB_BUILD ?= build-web
WEB ?= 1
# Debian's emcc 3.1.6 finds its own node modules only through NODE_PATH once it optimises.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: play test build deps configure bench bench-web bench-web-deps bench-kill sanitize tsan fuzz clean web web-test-deps

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/gridfall $(ARGS)

$(WEB_BUILD)/build.ninja: deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel

web: $(WEB_BUILD)/build.ninja
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser tests' npm packages, installed once from the lock file; nothing is fetched when present.
web-test-deps:
	@[ -f tests/web/node_modules/playwright-core/package.json ] || npm ci --prefix tests/web --no-audit --no-fund

test: build $(if $(filter 1,$(WEB)),web) web-test-deps
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDFALL_TESTS=OFF
	cmake --build build-release -j $(JOBS)
	for b in build-release/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done

# Lighthouse and its Chromium launcher, installed once from their lock file; nothing is fetched when
# present, and neither downloads a browser (the audit runs Debian's Chromium).
bench-web-deps:
	@[ -f bench/web/node_modules/lighthouse/package.json ] || npm ci --prefix bench/web --no-audit --no-fund

# The web build's figures: first-visit size, time to the first frame, the busiest grid frame; then
# Lighthouse's mobile audit of the page as gridfall-server --web serves it. Both run, and either's
# missed target fails the target.
bench-web: configure web web-test-deps bench-web-deps
	cmake --build $(BUILD) -j $(JOBS) --target gridfall-server
	node bench/web/web-figures.js; page=$$?; node bench/web/lighthouse.js; audit=$$?; [ $$page -eq 0 ] && [ $$audit -eq 0 ]

# The kill trials at length: KILL_TRIALS (3,000 by default) SIGKILLs of each game just past a game
# over, on the test build; each game prints how many of its ended games came back (the suite runs 6).
KILL_TRIALS ?= 3000
bench-kill: build
	GRIDFALL_KILL_TRIALS=$(KILL_TRIALS) ./$(BUILD)/tests/e2e_tests --gtest_filter='KilledAfterTheGameOver.*'

sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDFALL_SANITIZE=ON -DGRIDFALL_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The suites whose code runs threads (the engine's saves and HTTP, the record files, the server) under
# ThreadSanitizer; the game's own suites run on one thread and are left to the sanitizer build.
TSAN_SUITES = platform_tests net_tests records_tests server_tests
space := $(subst ,, )
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRIDFALL_TSAN=ON -DGRIDFALL_BENCH=OFF \
	  -DGRIDFALL_WITH_GLFW=OFF
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_SUITES) gridfall-server gridfall-verifier gridfall-records
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L '^($(subst $(space),|,$(TSAN_SUITES)))$$'

# Each fuzz target for SECONDS (default 60) on the clang build in build-fuzz.
fuzz: deps
	bash fuzz/run $(SECONDS)

clean:
	rm -rf $(BUILD) $(WEB_BUILD) build-release build-sanitize build-tsan build-fuzz
