// Reads the optional settings file: {"server": "http://host:port"}.
#include "services/ServicesSettings.h"

#include <nlohmann/json.hpp>

#include "platform/PersistentFiles.h"

namespace gridfall {

namespace {

// Ends both warnings in Resolve, naming the fallback that is returned along with them.
std::string PlayingWith(const ServicesSettings& settings) {
  return settings.serverUrl.empty() ? "playing without a server" : "playing with " + settings.serverUrl;
}

}  // namespace

// The scheme must be lower case and stand at the very start, and the whole address may take at
// most 512 bytes.
bool ServicesSettings::IsServerUrl(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!scheme || url.size() > 512) return false;
  const std::size_t host = url.find("://") + 3;
  if (host >= url.size() || url[host] == '/') return false;
  // This also refuses every non-ASCII byte, so a host name in other scripts does not pass.
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f) return false;
  return true;
}

ServicesSettings ServicesSettings::Resolve(const std::optional<std::string>& commandLineServer,
                                           const std::string& settingsPath, std::string& warning,
                                           const std::string& hostServer) {
  ServicesSettings settings;
  // An option that is present decides alone: the file is not even read, and an empty value means
  // no server.
  if (commandLineServer) {
    settings.serverUrl = *commandLineServer;
    return settings;
  }
  // What the host offers is used only when it is an address the game can talk to.
  ServicesSettings offered;
  if (IsServerUrl(hostServer)) offered.serverUrl = hostServer;
  if (!PersistentFiles::Exists(settingsPath)) return offered;
  const auto bytes = PersistentFiles::ReadAll(settingsPath);
  // A file that exists but cannot be read becomes a null value and so gets the same warning as one
  // that holds no object.
  const nlohmann::json parsed =
      bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
  if (!parsed.is_object()) {
    warning = "the settings file '" + settingsPath + "' is not a JSON object; " + PlayingWith(offered);
    return offered;
  }
  const auto server = parsed.find("server");
  if (server == parsed.end()) return offered;
  // Must come before the address check, which an empty string would fail. It returns the still
  // empty `settings`, not `offered`, so the host's server is not used.
  if (server->is_string() && server->get<std::string>().empty()) return settings;
  if (!server->is_string() || !IsServerUrl(server->get<std::string>())) {
    warning = "the settings file's \"server\" is not an http:// or https:// address; " + PlayingWith(offered);
    return offered;
  }
  settings.serverUrl = server->get<std::string>();
  return settings;
}

}  // namespace gridfall
