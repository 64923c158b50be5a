// Fuzzes the JSON the game reads at launch: the remote configuration's cached answer and the settings file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/PersistentFiles.h"
#include "services/RemoteConfigService.h"
#include "services/ServicesSettings.h"

namespace {

// The data directory of this process, removed when the fuzzer ends. Every input is saved with a sync:
// in memory, where there is such a folder, that costs nothing.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    path = base / ("gridfall-config-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& DataDirectory() {
  static const ScratchFolder folder;
  static const std::string directory = folder.path.string();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridfall;
  PersistentFiles::SetDirectory(DataDirectory());
  const std::vector<std::uint8_t> bytes(data, data + size);

  // The same bytes as the cached remote configuration: any text is read, or set aside, without a crash,
  // and a key that is not there reads as its default.
  PersistentFiles::ReplaceAtomically(PersistentFiles::PathOf(RemoteConfigService::cacheFileName), bytes);
  auto& config = RemoteConfigService::Shared();
  config.Reset();
  config.Configure(nullptr, "");
  config.FetchConfigs({}, {});
  for (const char* key : {"banner", "interstitial", "rewarded", ""}) {
    if (!config.HasKey(key) && (config.GetBool(key, true) != true || config.GetBool(key, false) != false)) std::abort();
  }

  // ... and as the settings file: a server it hands on is always one the game can talk to.
  const std::string settingsPath = PersistentFiles::PathOf(ServicesSettings::fileName);
  PersistentFiles::ReplaceAtomically(settingsPath, bytes);
  std::string warning;
  const ServicesSettings settings = ServicesSettings::Resolve(std::nullopt, settingsPath, warning);
  if (!settings.serverUrl.empty() && !ServicesSettings::IsServerUrl(settings.serverUrl)) std::abort();
  if (!warning.empty() && !settings.serverUrl.empty()) std::abort();
  return 0;
}
