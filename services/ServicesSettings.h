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
  // The command line wins over the file, and the file over `hostServer` (the server the host offers
  // by default: the browser's page names its own origin when gridfall-server serves it). A file
  // whose "server" is the empty string asks for the embedded services whatever the host offers. A
  // file that cannot be used is described in `warning` and then counts as absent, so the game still
  // starts, with the host's server or else the embedded services.
  static ServicesSettings Resolve(const std::optional<std::string>& commandLineServer, const std::string& settingsPath,
                                  std::string& warning, const std::string& hostServer = std::string());
};

}  // namespace gridfall
