// The headless game against the clock: an idle game, a bot placing pieces, and memory over a long game.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/TrayPlacement.h"
#include "art/ArtLibrary.h"
#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/core/FitRules.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "presentation/GameNames.h"
#include "records/GameData.h"
#include "records/GameOverGate.h"
#include "records/ProgressData.h"
#include "scenes/SceneList.h"

namespace gridfall {
namespace {

namespace fs = std::filesystem;

constexpr double kFramesPerSecond = 60;

// The resident memory of this process in kilobytes.
double ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

// The real game on the headless backend, its saves in a directory of its own under `root`.
class Game {
 public:
  explicit Game(const fs::path& root)
      : directory_(root / ("gridfall-bench-" + std::to_string(getpid()))), engine_(backend_) {
    ProcessState::ResetAll();
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    PersistentFiles::SetDirectory(directory_.string());
    PersistentFiles::SetSavesBehind(true);  // as the desktop program writes them
    GameData::ResetSharedForTests();
    ProgressData::ResetSharedForTests();
    Random::Shared().Seed(7);
    ArtLibrary::RegisterSprites(engine_.resources());
    ArtLibrary::RegisterSounds(engine_.resources());
    RegisterScenes(engine_);
    engine_.LoadSceneNow(*engine_.scenes().IndexOf(Scenes::kGameScene));
    Run(60);  // the tray slides in
  }
  ~Game() {
    PersistentFiles::FinishSaves();
    fs::remove_all(directory_);
  }

  // As the script driver runs frames: a game's end that waits for its discard is let through once
  // the discard is on the disk, so a bot whose frames take microseconds counts no frames spun
  // while the disk syncs (a real frame lasts 16 ms, far longer than the sync).
  void Run(long frames) {
    for (long i = 0; i < frames; ++i) {
      engine_.RunFrame();
      if (!GameOverGate::AnyWaiting()) continue;
      PersistentFiles::FinishSaves();
      GameOverGate::PollAll();
    }
  }
  long frames() const { return engine_.clock().frameCount(); }

  // One move: the first piece that fits, at its first index, dragged there with real touches. A
  // game with no move left is started again with the game-over screen's button, as a player would.
  void PlaceOnePiece() {
    for (int wait = 0; wait < 600; ++wait) {
      if (const auto move = FirstMove(*GameController::sharedGameController)) {
        std::string error;
        TrayPlacement(engine_, [this](long count) { Run(count); }).Place(move->slot, move->column, move->row, error);
        return;
      }
      if (Button* restart = GameOverRestartButton()) restart->Click();
      Run(10);
    }
  }

 private:
  struct Move {
    int slot, column, row;
  };
  Button* GameOverRestartButton() const {
    const GameObject* screen = engine_.Find("CanvasGameOver");
    const GameObject* card = screen && screen->activeInHierarchy() ? screen->FindChild("Card") : nullptr;
    const GameObject* button = card ? card->FindChild("ButtonRestart") : nullptr;
    return button ? button->GetComponent<Button>() : nullptr;
  }
  static std::optional<Move> FirstMove(const GameController& controller) {
    if (controller.gameState != GameState::Playing) return std::nullopt;
    const FitRules::Occupancy filled = controller.board->Occupancy();
    const auto& tray = controller.blockList->listBlocks;
    for (int slot = 0; slot < static_cast<int>(tray.size()); ++slot)
      if (const Block* block = tray[slot].get())
        if (const auto fit = FitRules::FirstFit(filled, block->CellMask())) return Move{slot, fit->column, fit->row};
    return std::nullopt;
  }

  fs::path directory_;
  HeadlessBackend backend_;
  Engine engine_;
};

// How many times faster than real time the game runs: game seconds per second of wall time (a
// rate counter divides by the main thread's CPU time unless the benchmark uses real time).
benchmark::Counter RealTimeFactor(long frames) {
  return benchmark::Counter(static_cast<double>(frames) / kFramesPerSecond, benchmark::Counter::kIsRate);
}

// An idle game: 36,000 frames (ten minutes of play) with nothing touched.
void IdleGameTenMinutes(benchmark::State& state) {
  Game game(fs::temp_directory_path());
  long frames = 0;
  for (auto _ : state) {
    const long before = game.frames();
    game.Run(36000);
    frames += game.frames() - before;
  }
  state.counters["x_real_time"] = RealTimeFactor(frames);
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(IdleGameTenMinutes)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

// A bot placing 2,000 pieces; every placement writes the saved games to disk, fsync included. The
// clock stops only once the last save is on disk.
void BotPlacing2000Pieces(benchmark::State& state) {
  long frames = 0;
  for (auto _ : state) {
    Game game(fs::temp_directory_path());
    const long before = game.frames();
    const std::size_t droppedBefore = PersistentFiles::CoalescedSaves();
    for (int placement = 0; placement < 2000; ++placement) game.PlaceOnePiece();
    PersistentFiles::FinishSaves();
    frames += game.frames() - before;
    // The saves a newer save of the file replaced before they started.
    state.counters["saves_dropped"] = static_cast<double>(PersistentFiles::CoalescedSaves() - droppedBefore);
  }
  state.counters["x_real_time"] = RealTimeFactor(frames);
}
BENCHMARK(BotPlacing2000Pieces)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The resident memory after 1,000 placements and after 10,000: a long game must not grow. The
// saves go to memory when it can (/dev/shm), as the fsyncs are not what this measures.
void MemoryOf10000Placements(benchmark::State& state) {
  const fs::path root = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  for (auto _ : state) {
    Game game(root);
    for (int placement = 0; placement < 1000; ++placement) game.PlaceOnePiece();
    PersistentFiles::FinishSaves();
    const double after1000 = ResidentKilobytes();
    for (int placement = 1000; placement < 10000; ++placement) game.PlaceOnePiece();
    PersistentFiles::FinishSaves();
    const double after10000 = ResidentKilobytes();
    state.counters["rss_after_1000_kb"] = after1000;
    state.counters["rss_after_10000_kb"] = after10000;
    state.counters["growth_bytes_per_placement"] = (after10000 - after1000) * 1024 / 9000;
  }
}
BENCHMARK(MemoryOf10000Placements)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace gridfall
