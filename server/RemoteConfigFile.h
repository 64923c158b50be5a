// The remote configuration the operator edits: a JSON object in a file, read again whenever it changes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace gridfall::server {

class RemoteConfigFile {
 public:
  // `log` hears about reloads and rejected edits. Without a path the configuration is "{}".
  RemoteConfigFile(std::string path, std::function<void(const std::string&)> log);

  // Reads the file once; false (with `error` set) when it is missing or not a JSON object.
  bool Load(std::string& error);

  // The current configuration as JSON text. Checks the file's time and size first, and reloads it
  // when they changed; an edit that does not parse is logged and the last good one stays.
  std::shared_ptr<const std::string> Current();

 private:
  bool Read(std::string& error);

  std::string path_;
  std::function<void(const std::string&)> log_;
  std::mutex mutex_;
  std::shared_ptr<const std::string> current_;
  std::filesystem::file_time_type seenTime_{};
  std::uintmax_t seenSize_ = 0;
};

}  // namespace gridfall::server
