// Fuzzes the driver's script lines: any script played on the headless game ends at its end, at quit or
// at a bad line (exit code 0 or 2), and never crashes.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "FuzzDataDirectory.h"
#include "app/AppServices.h"
#include "app/ScriptDriver.h"
#include "art/ArtLibrary.h"
#include "platform/Engine.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "scenes/SceneList.h"
#include "services/ServicesSettings.h"

namespace {

// A script may ask for any number of frames; the fuzzer keeps to short ones, so that a slow input is a
// real finding and not a long game.
bool IsShort(const std::string& script) {
  std::istringstream lines(script);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    if (count >= 64) return false;
    std::istringstream words(line);
    std::string command, amount;
    words >> command >> amount;
    if (command != "frames" && command != "seconds") continue;
    char* end = nullptr;
    const double value = std::strtod(amount.c_str(), &end);
    if (!std::isnan(value) && std::fabs(value) > (command == "frames" ? 600 : 10)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridfall;
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (size > 2048 || !IsShort(script)) return -1;  // not kept in the corpus

  // Each script starts from a fresh process and no saved games.
  std::filesystem::remove_all(gridfall::fuzzing::DataDirectory("driver"));
  std::filesystem::create_directories(gridfall::fuzzing::DataDirectory("driver"));
  PersistentFiles::SetDirectory(gridfall::fuzzing::DataDirectory("driver"));
  ProcessState::ResetAll();
  Random::Shared().Seed(1);
  Random::Effects().Seed(2);

  HeadlessBackend backend;
  Engine engine(backend);
  ArtLibrary::RegisterSprites(engine.resources());
  ArtLibrary::RegisterSounds(engine.resources());
  RegisterScenes(engine);
  AppServices services(engine, ServicesSettings{});
  std::istringstream in(script);
  std::ostringstream out, errors;
  ScriptDriver driver(engine, out, errors);
  driver.setRecordedAudio(&backend.recordedAudio());
  const int code = driver.Run(in);
  PersistentFiles::FinishSaves();
  if (code != 0 && code != 2) std::abort();
  return 0;
}
