// Start-up of the real program: from exec to its first line of output, headless and in a window.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program with a script whose first output is one dump, and times exec to that line.
// The rest of the run (quitting, writing the record) is not counted.
double SecondsToFirstLine(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  double seconds = -1;
  char c = 0;
  while (!failed && read(pipeEnds[0], &c, 1) == 1)
    if (c == '\n') {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
  close(pipeEnds[0]);
  if (!failed) waitpid(child, nullptr, 0);
  return seconds;
}

struct Run {
  fs::path directory = fs::temp_directory_path() / ("gridfall-startup-" + std::to_string(getpid()));
  fs::path script = directory / "script.txt";
  explicit Run(const std::string& commands) {
    fs::remove_all(directory);
    fs::create_directories(directory / "data");
    std::ofstream(script) << commands;
  }
  ~Run() { fs::remove_all(directory); }
};

void TimeStartUp(benchmark::State& state, std::vector<std::string> arguments) {
  for (auto _ : state) {
    const double seconds = SecondsToFirstLine(arguments);
    if (seconds < 0) {
      state.SkipWithError("the program printed no line");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// Exec to the first dump of a headless run.
void StartToFirstHeadlessDump(benchmark::State& state) {
  const Run run("dump\n");
  TimeStartUp(state, {GRIDFALL_BINARY, "--headless", "--script", run.script.string(), "--data-dir",
                      (run.directory / "data").string()});
}
BENCHMARK(StartToFirstHeadlessDump)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

// Exec to the dump after the first frame drawn in a window (needs a display, e.g. Xvfb).
void StartToFirstWindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return;
  }
  const Run run("frames 1\ndump\n");
  TimeStartUp(state,
              {GRIDFALL_BINARY, "--script", run.script.string(), "--data-dir", (run.directory / "data").string()});
}
BENCHMARK(StartToFirstWindowFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

#ifdef GRIDFALL_BARE_WINDOW
// The platform's share: exec to the first frame of a bare window, one clear and one swap.
void StartToFirstBareWindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return;
  }
  TimeStartUp(state, {GRIDFALL_BARE_WINDOW});
}
BENCHMARK(StartToFirstBareWindowFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

// A display of our own: Xvfb on a display number it picks (-displayfd), with -noreset so that the
// server does not tear itself down and build itself again between one client and the next, which
// would add tens of milliseconds to every connect.
class OwnDisplay {
 public:
  OwnDisplay() {
    int numberPipe[2];
    if (pipe(numberPipe) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, numberPipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(numberPipe[1]);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd,  "-noreset",    "-nolisten",
                                          "tcp",  "-screen",    "0", "1280x1024x24"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const bool started = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(numberPipe[1]);
    std::string number;
    char c = 0;
    while (started && read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(numberPipe[0]);
    if (!started) server_ = -1;
    if (!number.empty()) display_ = ":" + number;
  }
  ~OwnDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  const std::string& name() const { return display_; }

 private:
  pid_t server_ = -1;
  std::string display_;
};

// The game's first window frame and the bare window's, taken in turns on one display of our own,
// so that a machine getting busier or quieter moves both alike; the ratio is taken pair by pair.
void FirstWindowFrameAgainstTheBareWindow(benchmark::State& state) {
  const OwnDisplay display;
  if (display.name().empty()) {
    state.SkipWithError("Xvfb could not be started");
    return;
  }
  setenv("DISPLAY", display.name().c_str(), 1);
  const Run run("frames 1\ndump\n");
  const std::vector<std::string> game = {GRIDFALL_BINARY, "--script", run.script.string(), "--data-dir",
                                         (run.directory / "data").string()};
  SecondsToFirstLine(game);  // the first connect and the page cache warmed, for both
  SecondsToFirstLine({GRIDFALL_BARE_WINDOW});
  std::vector<double> games, bares, ratios;
  for (auto _ : state) {
    const double gameSeconds = SecondsToFirstLine(game);
    const double bareSeconds = SecondsToFirstLine({GRIDFALL_BARE_WINDOW});
    if (gameSeconds < 0 || bareSeconds <= 0) {
      state.SkipWithError("a program printed no line");
      break;
    }
    games.push_back(gameSeconds);
    bares.push_back(bareSeconds);
    ratios.push_back(gameSeconds / bareSeconds);
    state.SetIterationTime(gameSeconds);
  }
  const auto median = [](std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  state.counters["game_ms_median"] = median(games) * 1000;
  state.counters["bare_ms_median"] = median(bares) * 1000;
  state.counters["ratio_median"] = median(ratios);
  state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(FirstWindowFrameAgainstTheBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);
#endif

}  // namespace
