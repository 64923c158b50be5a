// Fuzzes the files the game reads at launch beside its records: the remote configuration's cached
// answer, the settings file, the ready tickets and the daily file.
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
#include "records/DailyRecord.h"
#include "services/ReadyTickets.h"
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

  // ... as the ready tickets: whatever reads as a ticket is whole, and is handed over once.
  const std::string ticketsPath = PersistentFiles::PathOf(ReadyTickets::fileName);
  PersistentFiles::ReplaceAtomically(ticketsPath, bytes);
  ReadyTickets tickets(ticketsPath, "000000000001");
  for (const char* choice : {"classic", "daily"}) {
    const auto ticket = tickets.Take(choice);
    if (ticket && tickets.Has(choice)) std::abort();
  }

  // ... and as the daily file: a day it keeps is a real day, a game it keeps is one the game can play.
  PersistentFiles::ReplaceAtomically(PersistentFiles::PathOf(DailyRecord::fileName), bytes);
  const DailyRecord daily = DailyRecord::Load();
  if (!daily.attemptDay.empty() && !DailyRecord::IsDay(daily.attemptDay)) std::abort();
  if (daily.best < 0) std::abort();
  return 0;
}
