// main(): reads the options, picks the backend, opens the start-up scene or runs a script, and loops.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/DesktopKeys.h"
#include "app/ReplayPlayback.h"
#include "app/ScriptDriver.h"
#include "art/ArtLibrary.h"
#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/PersistentFiles.h"
#include "platform/Random.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "presentation/StoreLink.h"
#include "scenes/SceneList.h"
#include "services/LocalLeaderboard.h"
#ifdef GRIDFALL_HAS_GLFW
#include "platform/backends/glfw/GlfwBackend.h"
#endif

namespace gridfall {
namespace {

std::unique_ptr<Backend> MakeBackend(const CommandLine& options, std::string& error) {
  if (options.headless) return std::make_unique<HeadlessBackend>();
#ifdef GRIDFALL_HAS_GLFW
  auto window = std::make_unique<GlfwBackend>();
  if (!window->ok()) {
    error = "could not open a window: " + window->problem() + " (try --headless --script FILE)";
    return nullptr;
  }
  // A player's window sleeps while nothing moves; a scripted one keeps its fixed pace of frames.
  if (!options.script) window->setIdleWaits(true);
  return window;
#else
  error = "this build has no window; run with --headless --script FILE";
  return nullptr;
#endif
}

// The recorded game at a watchable pace in the window (a headless run has no one watching), then the
// game-over screen stays up until the window closes.
int WatchReplay(Engine& engine, const Replay& replay, bool headless) {
  ReplayPlayback playback(engine, replay, [&engine](long frames) {
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.RunFrame();
  });
  std::string error;
  if (!playback.Play(headless ? 0.0f : ReplayPlayback::kSecondsPerMove, error)) {
    if (engine.quitRequested()) return 0;
    std::cerr << "gridfall: " << error << "\n";
    return 1;
  }
  if (!headless)
    Host::RunLoop(
        [&engine] {
          if (engine.quitRequested()) return false;
          engine.RunFrame();
          return true;
        },
        [&engine] { engine.Quit(); });
  return 0;
}

int RunScript(Engine& engine, Backend& backend, const std::string& path, bool started) {
  ScriptDriver driver(engine, std::cout, std::cerr);
  // After a replay the script goes on from the game it left.
  if (started) driver.markStarted();
  if (auto* headless = dynamic_cast<HeadlessBackend*>(&backend)) {
    headless->setEchoLog(true);
    driver.setRecordedAudio(&headless->recordedAudio());
  }
#ifdef GRIDFALL_HAS_GLFW
  if (auto* window = dynamic_cast<GlfwBackend*>(&backend))
    driver.setScreenshot([&engine, window](const std::string& file) { return window->SaveScreenshot(engine, file); });
#endif
  if (path == "-") return driver.Run(std::cin);
  std::ifstream file(path);
  if (!file) {
    std::cerr << "gridfall: cannot read the script '" << path << "'\n";
    return 2;
  }
  return driver.Run(file);
}

// The host runs the frames; a stop from outside quits like the close button, so the record is written.
void RunWindowed(Engine& engine) {
  engine.LoadSceneNow(0);
  Host::RunLoop(
      [&engine] {
        if (engine.quitRequested()) return false;
        engine.RunFrame();
        return true;
      },
      [&engine] { engine.Quit(); });
}

// A watched game saves and reports as any game does: into a directory of its own, gone at the end,
// so the player's saved games and boards never see it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridfall-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDirectory() {
    PersistentFiles::FinishSaves();
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The local board's game at a rank, with its replay, into a file.
int ExportReplay(const CommandLine::ReplayExport& request) {
  if (!LocalLeaderboard::IsBoard(request.board)) {
    std::cerr << "gridfall: --export-replay: unknown board '" << request.board << "' (classic, bomb or hard)\n";
    return 2;
  }
  // Only read: a player with no board yet gets none made.
  const std::string path = PersistentFiles::PathOf(LocalLeaderboard::fileName);
  if (!PersistentFiles::Exists(path)) {
    std::cerr << "gridfall: --export-replay: no game has been kept on this machine yet\n";
    return 2;
  }
  LocalLeaderboard leaderboard(path);
  const auto game = leaderboard.Ranked(request.board, request.rank);
  if (!game) {
    std::cerr << "gridfall: --export-replay: the " << request.board << " board has no game at rank " << request.rank
              << "\n";
    return 2;
  }
  std::string error;
  const auto replay = Replay::FromBase64(game->replay);
  if (!replay) {
    std::cerr << "gridfall: --export-replay: game " << game->number << " of the " << request.board
              << " board was kept without a replay\n";
    return 2;
  }
  if (!ReplayPlayback::Write(*replay, request.file, error)) {
    std::cerr << "gridfall: --export-replay: " << error << "\n";
    return 2;
  }
  std::cout << "game " << game->number << " of the " << request.board << " board (" << game->score << " points) -> "
            << request.file << "\n";
  return 0;
}

// A replay file's game joins the local board of its mode, at the score it replays to.
int ImportReplay(const std::string& path) {
  std::string error;
  const auto replay = ReplayPlayback::Read(path, error);
  const auto score = replay ? ReplayPlayback::FinalScore(*replay, error) : std::nullopt;
  if (!score) {
    std::cerr << "gridfall: --import-replay: " << error << "\n";
    return 2;
  }
  const std::string board = GameController::LeaderboardOf(replay->mode);
  LocalLeaderboard leaderboard(PersistentFiles::PathOf(LocalLeaderboard::fileName));
  if (!leaderboard.AddGame(board, *score, replay->ToBase64())) {
    std::cerr << "gridfall: --import-replay: cannot write the local " << board << " board\n";
    return 1;
  }
  std::cout << "imported a " << board << " game of " << *score << " points\n";
  return 0;
}

// The data directory and the script are checked before anything opens, so a bad one costs nothing.
bool CheckInputs(const CommandLine& options, const std::string* scratch, std::string& error) {
  const std::string dataDirectory = scratch ? *scratch : options.dataDirectory.value_or(Host::DataDirectory());
  std::string problem;
  if (!Host::PrepareDataDirectory(dataDirectory, problem)) {
    error = "cannot keep the records in the data directory: " + problem;
    return false;
  }
  PersistentFiles::SetDirectory(dataDirectory);
  PersistentFiles::RemoveStaleTemporaries(dataDirectory);
  PersistentFiles::SetAfterSave(&Host::AfterSave);
  if (options.storeAddress && !StoreLink::SetWebAddress(*options.storeAddress, problem)) {
    error = "--store: " + problem;
    return false;
  }
  if (options.script && *options.script != "-") error = ScriptFileProblem(*options.script);
  return error.empty();
}

int Main(const std::vector<std::string>& arguments) {
  std::string error;
  const CommandLine options = CommandLine::Parse(arguments, error);
  if (!error.empty()) {
    std::cerr << "gridfall: " << error << "\n" << CommandLine::Usage() << "\n";
    return 2;
  }
  // A replay that cannot be watched is refused before anything opens or is written.
  std::optional<Replay> replay;
  if (options.replay && !(replay = ReplayPlayback::Read(*options.replay, error))) {
    std::cerr << "gridfall: " << error << "\n";
    return 2;
  }
  std::unique_ptr<ScratchDirectory> scratch;
  if (replay) {
    scratch = std::make_unique<ScratchDirectory>();
    if (scratch->path().empty()) {
      std::cerr << "gridfall: cannot make a temporary directory to watch the replay in\n";
      return 1;
    }
  }
  if (!options.headless && !options.exportReplay && !options.importReplay) Host::PrepareWindow();
  if (!CheckInputs(options, scratch ? &scratch->path() : nullptr, error)) {
    std::cerr << "gridfall: " << error << "\n";
    return 2;
  }
  if (options.exportReplay) return ExportReplay(*options.exportReplay);
  if (options.importReplay) return ImportReplay(*options.importReplay);
  // Without --seed every run deals differently; the seed is the only outside randomness.
  const std::uint64_t seed = options.seed.value_or(std::random_device{}());
  Random::Shared().Seed(seed);
  Random::Effects().Seed(seed ^ 0x9e3779b97f4a7c15ull);

  auto backend = MakeBackend(options, error);
  if (!backend) {
    std::cerr << "gridfall: " << error << "\n";
    return 1;
  }
  Engine engine(*backend);
  ArtLibrary::RegisterSprites(engine.resources());
  ArtLibrary::RegisterSounds(engine.resources());
  RegisterScenes(engine);
  std::string warning;
  // A watched game is nobody's new score: it reports only to its own scratch board.
  const ServicesSettings settings =
      replay ? ServicesSettings{}
             : ServicesSettings::Resolve(options.server, PersistentFiles::PathOf(ServicesSettings::fileName), warning,
                                         Host::DefaultServer());
  if (!warning.empty()) std::cerr << "gridfall: " << warning << "\n";
  AppServices services(engine, settings);
  if (!options.headless) DesktopKeys::Install(engine);
  int code = 0;
  if (replay) code = WatchReplay(engine, *replay, options.headless);
  if (code == 0)
    code = options.script ? RunScript(engine, *backend, *options.script, replay.has_value())
                          : (replay ? 0 : (RunWindowed(engine), 0));
  PersistentFiles::FinishSaves();
  return code;
}

}  // namespace
}  // namespace gridfall

int main(int argc, char** argv) { return gridfall::Main(std::vector<std::string>(argv + 1, argv + argc)); }
