// Costs of the grid game: an idle frame, the busiest frame, and the game-over search on a full board.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/TrayPlacement.h"
#include "art/ArtLibrary.h"
#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/Tile.h"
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
class Game {
 public:
  Game() : engine_(backend_) {
    // Each benchmark starts from no saved games at all.
    const auto directory = std::filesystem::temp_directory_path() / ("gridfall-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    PersistentFiles::SetDirectory(directory.string());
    ProcessState::ResetAll();
    Random::Shared().Seed(7);
    ArtLibrary::RegisterSprites(engine_.resources());
    ArtLibrary::RegisterSounds(engine_.resources());
    RegisterScenes(engine_);
  }
  Engine& engine() { return engine_; }
  HeadlessBackend& backend() { return backend_; }
  void Open() {
    engine_.LoadSceneNow(*engine_.scenes().IndexOf(Scenes::kGameScene));
    Run(60);  // the tray slides in
  }
  void Run(long frames) {
    for (long i = 0; i < frames; ++i) engine_.RunFrame();
  }
  GameController& controller() { return *GameController::sharedGameController; }

 private:
  HeadlessBackend backend_;
  Engine engine_;
};

// A board whose first three rows and columns are full but for their shared 3 × 3 corner, a tray
// holding the 3 × 3 square first, and a score just short of a thousand: one placement clears six
// lines and earns a hat.
std::shared_ptr<GameProgressGrid> SixLineBoard() {
  auto save = std::make_shared<GameProgressGrid>();
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r)
      if ((c < 3) != (r < 3) && (c < 3 || r < 3)) save->matrix[c][r] = TileData{(c + r) % 7, 0};
  IntMatrix square(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) square.Set(x, y, 1);
  auto single = std::make_shared<IntMatrix>(IntMatrix{{1}});
  save->SaveBlockList({BlockData{std::make_shared<IntMatrix>(square), 3}, BlockData{single, 1}, BlockData{single, 5}});
  save->pointsScored = 995;
  return save;
}

void GameSceneIdleFrame(benchmark::State& state) {
  Game game;
  game.Open();
  for (auto _ : state) game.engine().RunFrame();
  state.counters["animations"] = static_cast<double>(game.engine().animations().count());
}
BENCHMARK(GameSceneIdleFrame);

// Six lines clearing in their wave, a hint pulsing and a hat award on its way, all at once.
void GameSceneBusiestFrame(benchmark::State& state) {
  Game game;
  constexpr long kWaveFrames = 30;  // the clear wave lasts half a second
  long framesSinceSetUp = kWaveFrames;
  std::size_t animations = 0;
  for (auto _ : state) {
    if (framesSinceSetUp == kWaveFrames) {
      state.PauseTiming();
      ProgressData::getSharedProgressData().progressClassic = SixLineBoard();
      GameController::gameMode = GameMode::Classic;
      game.Open();
      std::string error;
      TrayPlacement(game.engine(), [&game](long frames) { game.Run(frames); }).Place(0, 0, 0, error);
      // The placement's touch stopped the hint; start it again on a piece left in the tray.
      GameController& controller = game.controller();
      controller.blockHint = controller.blockList->listBlocks.front();
      controller.blockHintScale = controller.blockHint->gameObject().localScale();
      controller.blockHint->RunHintAnimation(controller.blockHintScale);
      controller.isShowHint = true;
      game.backend().recordedAudio().Clear();
      animations = game.engine().animations().count();
      framesSinceSetUp = 0;
      state.ResumeTiming();
    }
    game.engine().RunFrame();
    ++framesSinceSetUp;
  }
  state.counters["animations at start"] = static_cast<double>(animations);
}
BENCHMARK(GameSceneBusiestFrame);

// Every cell filled but a scattered few that no tray piece can use: the search tries every index.
void BoardCheckGameOver(benchmark::State& state) {
  Game game;
  game.Open();
  Board& board = *game.controller().board;
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r) {
      if ((c * 3 + r * 7) % 11 == 0) continue;  // no two free cells touch
      GameObject& cell = board.engine().Instantiate(board.tilePrefab, &board.gameObject());
      board.SetTileSelected(*cell.GetComponent<Tile>(), c, r);
    }
  for (auto _ : state) benchmark::DoNotOptimize(board.CheckGameOver());
  state.counters["tray pieces"] = static_cast<double>(game.controller().blockList->listBlocks.size());
}
BENCHMARK(BoardCheckGameOver);

}  // namespace
}  // namespace gridfall
