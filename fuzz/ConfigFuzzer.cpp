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

#include "FuzzDataDirectory.h"
#include "platform/PersistentFiles.h"
#include "services/RemoteConfigService.h"
#include "services/ServicesSettings.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridfall;
  PersistentFiles::SetDirectory(gridfall::fuzzing::DataDirectory("config"));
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
