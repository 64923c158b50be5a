// The remote configuration file, reloaded when its time or size changes.
#include "server/RemoteConfigFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace gridfall::server {

// Serves a JSON object from disk as shared, immutable text that starts out as "{}". Load reads the
// file at once, while Current reads it again only when its time or size differs from the last
// attempt. Both hold the mutex around Read, which does not lock by itself.
RemoteConfigFile::RemoteConfigFile(std::string path, std::function<void(const std::string&)> log)
    : path_(std::move(path)), log_(std::move(log)), current_(std::make_shared<const std::string>("{}")) {}

bool RemoteConfigFile::Load(std::string& error) {
  std::lock_guard lock(mutex_);
  return path_.empty() || Read(error);
}

std::shared_ptr<const std::string> RemoteConfigFile::Current() {
  std::lock_guard lock(mutex_);
  if (path_.empty()) return current_;
  std::error_code code;
  const auto time = std::filesystem::last_write_time(path_, code);
  const auto size = code ? 0 : std::filesystem::file_size(path_, code);
  // A file that cannot be examined, such as a missing one, triggers no reload and no log line.
  if (!code && (time != seenTime_ || size != seenSize_)) {
    std::string error;
    if (Read(error)) {
      log_("configuration reloaded from " + path_);
    } else {
      log_("configuration " + path_ + " not reloaded: " + error + "; the last good one stays");
    }
  }
  return current_;
}

bool RemoteConfigFile::Read(std::string& error) {
  std::error_code code;
  // Recorded before the contents are read and kept even if that fails, so an unchanged bad file is
  // not parsed and logged on each call.
  seenTime_ = std::filesystem::last_write_time(path_, code);
  seenSize_ = code ? 0 : std::filesystem::file_size(path_, code);
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error = "cannot read " + path_;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded()) {
    error = path_ + " is not valid JSON";
    return false;
  }
  if (!parsed.is_object()) {
    error = path_ + " must hold a JSON object";
    return false;
  }
  // Swaps the pointer, not the string, so callers still holding the earlier text are unaffected.
  current_ = std::make_shared<const std::string>(parsed.dump());
  return true;
}

}  // namespace gridfall::server
