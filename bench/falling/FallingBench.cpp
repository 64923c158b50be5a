// Costs of the falling-block game: the frame of a quadruple clear, a frame of its vanishing cells,
// the frame that starts the game-over fill, and a whole game played with the turbo held.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "art/ArtLibrary.h"
#include "falling/GameManager.h"
#include "falling/TumbleSnapshot.h"
#include "falling/TumbleTile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "presentation/GameNames.h"
#include "records/GameData.h"
#include "records/ProgressData.h"
#include "scenes/SceneList.h"

namespace gridfall {
namespace {

// The real game on the headless backend, with its saves in a directory of its own.
// The time of one frame alone, so that setting the next one up costs nothing in the figure.
// In play a piece lands seconds after the last save, so the writer is idle then: the set-up's saves
// are finished before the clock starts.
[[gnu::noinline]] double TimedFrame(Engine& engine) {  // kept whole, so a profiler can count this frame alone
  PersistentFiles::FinishSaves();
  const auto start = std::chrono::steady_clock::now();
  engine.RunFrame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Game {
 public:
  Game() : engine_(backend_) {
    const auto directory = std::filesystem::temp_directory_path() / "gridfall-bench-falling";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    PersistentFiles::SetDirectory(directory.string());
    ProcessState::ResetAll();
    PersistentFiles::SetSavesBehind(true);  // as the desktop program writes them
    Random::Shared().Seed(7);
    ArtLibrary::RegisterSprites(engine_.resources());
    ArtLibrary::RegisterSounds(engine_.resources());
    RegisterScenes(engine_);
  }
  ~Game() { PersistentFiles::FinishSaves(); }
  Engine& engine() { return engine_; }
  HeadlessBackend& backend() { return backend_; }
  GameManager& game() { return *GameManager::sharedInstance; }

  // A fresh scene with the countdown over.
  void Open() {
    ProgressData::getSharedProgressData().progressTumble = nullptr;
    engine_.LoadSceneNow(*engine_.scenes().IndexOf(Scenes::kMainTumbleGame));
    Run(236);
  }
  void Run(long frames) {
    for (long i = 0; i < frames; ++i) engine_.RunFrame();
  }
  Vec3 Centre(int row, int column) { return {game().CalculateXTransform(column), game().CalculateYTransform(row), 0}; }
  void Lock(int row, int column) {
    GameObject& cell = engine_.Instantiate(game().tilePrefab);
    cell.SetParent(game().background.get(), false);
    cell.setPosition(Centre(row, column));
    GameManager::blockSpace[row][column] = 1;
    game().blockObjects[row][column] = cell.GetRef<TumbleTile>();
  }
  // Four rows full but for column 0, and an upright I in column 0 that locks at the next step.
  void PrepareQuadruple() {
    for (int row = 17; row < 21; ++row)
      for (int column = 1; column < 10; ++column) Lock(row, column);
    GameObject* piece = game().currentBlock.get();
    for (int i = 0; i < 4; ++i) piece->GetChild(i)->setPosition(Centre(17 + i, 0));
    StepEveryFrame();
  }
  // One step every frame from here, so the next frame is the lock step; the steps the clock
  // still owes at the old pace go by in a paused frame.
  void StepEveryFrame() {
    engine_.clock().setFixedInterval(1.0f / 60);
    GameManager::isPaused = true;
    Run(1);
    GameManager::isPaused = false;
  }

 private:
  HeadlessBackend backend_;
  Engine engine_;
};

void TumbleQuadrupleClearFrame(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.Open();
    game.PrepareQuadruple();
    state.SetIterationTime(TimedFrame(game.engine()));
  }
  state.counters["score"] = GameManager::score;
}
BENCHMARK(TumbleQuadrupleClearFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The save written at every new piece, with a well of 36 locked cells: part of the lock frame.
void TumbleSaveAtNewPiece(benchmark::State& state) {
  Game game;
  game.Open();
  game.PrepareQuadruple();
  ProgressData::getSharedProgressData().progressTumble = nullptr;
  for (auto _ : state) {
    GameManager::SaveProgress(std::make_shared<GameProgressTumble>(TumbleSnapshot::GetGameProgress(game.game())));
  }
}
BENCHMARK(TumbleSaveAtNewPiece)->Unit(benchmark::kMicrosecond);

void TumbleVanishingCellsFrame(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.Open();
    game.PrepareQuadruple();
    game.Run(3);  // the lock, then the cells vanishing with their bursts, the message and popup
    state.SetIterationTime(TimedFrame(game.engine()));
  }
  state.counters["animations"] = static_cast<double>(game.engine().animations().count());
}
BENCHMARK(TumbleVanishingCellsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void TumbleGameOverFillFrame(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.Open();
    for (int row = 1; row < 21; ++row) game.Lock(row, 4);
    game.StepEveryFrame();
    while (!GameManager::blockSpace[0][0] && game.game().currentBlock.get() && !game.game().gameOver &&
           game.game().ShouldMoveDown())
      game.Run(1);
    // The lock in the top row: the 210 fill cells and their fades begin.
    state.SetIterationTime(TimedFrame(game.engine()));
  }
  state.counters["animations"] = static_cast<double>(game.engine().animations().count());
}
BENCHMARK(TumbleGameOverFillFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The game-over frame's discard, right after a new piece's save as in play: until it is on the disk
// (`onDisk`), or only queued for an idle writer, which wakes to write it.
void TimeTheDiscard(benchmark::State& state, bool onDisk) {
  Game game;
  game.Open();
  for (auto _ : state) {
    GameManager::SaveProgress(std::make_shared<GameProgressTumble>(TumbleSnapshot::GetGameProgress(game.game())));
    PersistentFiles::FinishSaves();
    const auto start = std::chrono::steady_clock::now();
    GameManager::SaveProgress(nullptr);
    if (onDisk) PersistentFiles::FinishSaves();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  PersistentFiles::FinishSaves();
}

// The floor of the game-over frame: the ended game's discard written and synced before anything shows the end.
void TumbleGameOverDiscardOnDisk(benchmark::State& state) { TimeTheDiscard(state, true); }
BENCHMARK(TumbleGameOverDiscardOnDisk)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the game-over frame pays for its discard now: queued for an idle writer.
void TumbleGameOverDiscardQueued(benchmark::State& state) { TimeTheDiscard(state, false); }
// A bounded count: every iteration waits for a whole replace first.
BENCHMARK(TumbleGameOverDiscardQueued)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// From the start of the scene to its game-over screen, the turbo held all along, at the frame
// rate given; the rate is the game's seconds played per second of the benchmark.
void TumbleWholeGame(benchmark::State& state) {
  Game game;
  game.backend().setFrameDuration(1.0f / static_cast<float>(state.range(0)));
  double played = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ProgressData::getSharedProgressData().progressTumble = nullptr;
    const double start = game.engine().clock().time();
    state.ResumeTiming();
    game.engine().LoadSceneNow(*game.engine().scenes().IndexOf(Scenes::kMainTumbleGame));
    game.engine().RunFrame();  // the start step: the countdown begins
    while (GameManager::isPaused) game.engine().RunFrame();
    game.game().ButtonTurboDown();
    while (!game.engine().Find("CanvasGameOverTumble")) game.engine().RunFrame();
    played += game.engine().clock().time() - start;
  }
  state.counters["playedSecondsPerSecond"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(TumbleWholeGame)->Arg(60)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gridfall
