// The app's persistent data directory and the few file operations the record files need.
#pragma once

#include <cstddef>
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
  // Far above any record file (the largest saved games take about 12.5 KB); nothing larger is read.
  static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;
  // The whole file, or none when it cannot be opened or read, is not a regular file (a FIFO, a
  // device, a directory) or is larger than kMaxFileSize; whyNot, when given, then says which.
  static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::string* whyNot = nullptr);
  // Crash-safe replace: the bytes go to a temporary file in the same directory, which is flushed to
  // the disk and renamed over the target, so a crash leaves either the old file or the new one.
  // On failure the old file is kept, the temporary file removed, and the answer is false.
  static bool ReplaceAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
  // With saves behind on, ReplaceBehind queues the same replace for a writer thread and returns at
  // once (the saves are made one after another, in order, each with all its syncs); off, which is
  // how a process starts, it replaces at once. Reading a file, or switching this off, first waits
  // for the queued saves, and so does the end of the process. A host whose AfterSave must run on
  // the main thread leaves it off.
  static void SetSavesBehind(bool behind);
  // Answers whether the replace succeeded, or true once it is queued.
  static bool ReplaceBehind(const std::string& path, std::vector<std::uint8_t> bytes);
  // Returns once every save queued so far is done.
  static void FinishSaves();
  // The same without the wait: a mark of the saves queued so far, and whether all of them are done
  // (always, with saves behind off). A frame polls this where it must not show something before
  // its save is on the disk.
  static std::uint64_t SavesMark();
  static bool SavedUpTo(std::uint64_t mark);
  // How many saves behind were dropped because a newer save of the same file took their place
  // before they started.
  static std::size_t CoalescedSaves();
  // Removes the temporary files that a replace interrupted by a crash or a kill left in the
  // directory: regular files named like ours whose process is gone. Run at launch, before any
  // save; answers how many were removed.
  static int RemoveStaleTemporaries(const std::string& directory);
  // Called after each replace that succeeded; the program hands in its host's AfterSave, and the
  // record tools, which need no host, set none.
  static void SetAfterSave(std::function<void()> hook);
};

}  // namespace gridfall
