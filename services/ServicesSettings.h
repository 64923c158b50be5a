// Which game services to use: the leaderboard server from `--server` or the data directory's settings file.
#pragma once

#include <optional>
#include <string>

namespace gridfall {

struct ServicesSettings {
  static constexpr const char* fileName = "settings.json";

  // Empty: no server, the embedded services.
  std::string serverUrl;

  // An address the game can talk to: http:// or https://, a host, no spaces or control characters.
  static bool IsServerUrl(const std::string& url);
  // The command line wins over the file. A file that cannot be used is described in `warning` and
  // then counts as absent, so the game still starts with the embedded services.
  static ServicesSettings Resolve(const std::optional<std::string>& commandLineServer, const std::string& settingsPath,
                                  std::string& warning);
};

}  // namespace gridfall
