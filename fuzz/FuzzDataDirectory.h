// A data directory of the fuzzing process's own, removed when the fuzzer ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace gridfall::fuzzing {

// Every input is saved with a sync: in memory, where there is such a folder, that costs nothing.
// `name` tells the fuzzers' folders apart ("config", "driver").
inline const std::string& DataDirectory(const char* name) {
  struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const char* name) {
      const std::filesystem::path base =
          std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
      path = base / ("gridfall-" + std::string(name) + "-fuzz-" + std::to_string(::getpid()));
      std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const ScratchFolder folder(name);
  static const std::string directory = folder.path.string();
  return directory;
}

}  // namespace gridfall::fuzzing
