// main(): reads the options, picks the backend, opens the start-up scene or runs a script, and loops.
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/DesktopKeys.h"
#include "app/ScriptDriver.h"
#include "art/ArtLibrary.h"
#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/PersistentFiles.h"
#include "platform/Random.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "presentation/StoreLink.h"
#include "scenes/SceneList.h"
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

int RunScript(Engine& engine, Backend& backend, const std::string& path) {
  ScriptDriver driver(engine, std::cout, std::cerr);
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

// The data directory and the script are checked before anything opens, so a bad one costs nothing.
bool CheckInputs(const CommandLine& options, std::string& error) {
  const std::string dataDirectory = options.dataDirectory.value_or(Host::DataDirectory());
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
  if (!options.headless) Host::PrepareWindow();
  if (!CheckInputs(options, error)) {
    std::cerr << "gridfall: " << error << "\n";
    return 2;
  }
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
  const ServicesSettings settings =
      ServicesSettings::Resolve(options.server, PersistentFiles::PathOf(ServicesSettings::fileName), warning);
  if (!warning.empty()) std::cerr << "gridfall: " << warning << "\n";
  AppServices services(engine, settings);
  if (!options.headless) DesktopKeys::Install(engine);
  const int code = options.script ? RunScript(engine, *backend, *options.script) : (RunWindowed(engine), 0);
  PersistentFiles::FinishSaves();
  return code;
}

}  // namespace
}  // namespace gridfall

int main(int argc, char** argv) {
  return gridfall::Main(std::vector<std::string>(argv + 1, argv + argc));
}
