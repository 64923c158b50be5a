// The real game in a window with nothing moving: how many frames a second it still presents.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "art/ArtLibrary.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/backends/glfw/GlfwBackend.h"
#include "presentation/GameNames.h"
#include "records/GameData.h"
#include "records/ProgressData.h"
#include "scenes/SceneList.h"

namespace gridfall {
namespace {

namespace fs = std::filesystem;

// The game scene settles for two seconds (the tray slides in), then one second of frames at the
// window's own pace is counted. The hint has not shown yet: only the board's glow breathes, a slow
// fade whose picture changes a few times a second. Then the glow is stopped and one more second is
// counted with nothing moving.
void IdleWindowPresentedFrames(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  ProcessState::ResetAll();
  const fs::path directory = fs::temp_directory_path() / ("gridfall-idle-" + std::to_string(getpid()));
  fs::create_directories(directory);
  PersistentFiles::SetDirectory(directory.string());
  GameData::ResetSharedForTests();
  ProgressData::ResetSharedForTests();
  Random::Shared().Seed(7);
  GlfwBackend backend;
  if (!backend.ok()) {
    state.SkipWithError(backend.problem().c_str());
    return;
  }
  Engine engine(backend);
  ArtLibrary::RegisterSprites(engine.resources());
  ArtLibrary::RegisterSounds(engine.resources());
  RegisterScenes(engine);
  engine.LoadSceneNow(*engine.scenes().IndexOf(Scenes::kGameScene));
  using Clock = std::chrono::steady_clock;
  auto runFor = [&engine](double seconds) {
    long frames = 0;
    for (const auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end; ++frames)
      engine.RunFrame();
    return frames;
  };
  for (auto _ : state) {
    runFor(2);
    long presentedBefore = backend.presentedFrames();
    state.counters["frames_run"] = static_cast<double>(runFor(1));
    state.counters["frames_presented"] = static_cast<double>(backend.presentedFrames() - presentedBefore);
    // With the glow held still nothing on screen moves at all.
    for (const char* glow : {"BoardShadow1", "BoardShadow2"})
      if (const GameObject* object = engine.Find(glow)) engine.animations().StopAll(*object);
    runFor(0.1);
    presentedBefore = backend.presentedFrames();
    runFor(1);
    state.counters["frames_presented_still"] = static_cast<double>(backend.presentedFrames() - presentedBefore);
    // And with idle waits, as the interactive loop runs: frames only as often as the engine asks.
    backend.setIdleWaits(true);
    state.counters["frames_run_still_waiting"] = static_cast<double>(runFor(1));
    backend.setIdleWaits(false);
  }
  fs::remove_all(directory);
}
BENCHMARK(IdleWindowPresentedFrames)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace gridfall
