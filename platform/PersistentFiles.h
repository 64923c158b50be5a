// The app's persistent data directory and the few file operations the record files need.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gridfall {

class PersistentFiles {
 public:
  // The app sets the directory once at start-up; until then it is the working directory.
  static void SetDirectory(std::string directory);
  static const std::string& Directory();
  // Directory() + "/" + fileName.
  static std::string PathOf(const std::string& fileName);

  static bool Exists(const std::string& path);
  // The whole file, or none when it cannot be opened or read.
  static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path);
  // Crash-safe replace: the bytes go to a temporary file in the same directory, which is flushed to
  // the disk and renamed over the target, so a crash leaves either the old file or the new one.
  // On failure the old file is kept, the temporary file removed, and the answer is false.
  static bool ReplaceAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
  // Called after each replace that succeeded; the program hands in its host's AfterSave, and the
  // record tools, which need no host, set none.
  static void SetAfterSave(std::function<void()> hook);
};

}  // namespace gridfall
