// The app's persistent data directory and the few file operations the record files need.
#include "platform/PersistentFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/ProcessState.h"
#include "platform/SaveWriter.h"

namespace gridfall {

namespace {

std::string& DirectoryStorage() {
  static std::string directory = ".";
  return directory;
}

std::function<void()>& AfterSaveHook() {
  static std::function<void()> hook;
  return hook;
}

bool& SavesBehind() {
  static bool behind = false;
  return behind;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteFully(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// A name of our own beside the target; O_EXCL makes a clash with any other file an error, not a
// takeover, and the next counter value is tried.
int CreateTemporary(const std::string& path, std::string& temporaryPath) {
  // Atomic: the writer thread and the main thread may both be replacing files.
  static std::atomic<unsigned> counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself durable. Some file systems cannot sync a directory; the new file is in
// place by then, so that only weakens durability and is not reported as a failed replace.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The first half of a replace: the bytes in a new temporary file beside the target, on the disk. Its
// data and size are all a later read needs, so fdatasync makes it as durable as fsync would.
std::optional<std::string> WriteTemporary(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temporaryPath;
  const int fd = CreateTemporary(path, temporaryPath);
  if (fd < 0) return std::nullopt;
  const bool written = WriteFully(fd, bytes) && ::fdatasync(fd) == 0;
  if (!(::close(fd) == 0 && written)) {
    ::unlink(temporaryPath.c_str());
    return std::nullopt;
  }
  return temporaryPath;
}

// The second half: the synced temporary file renamed over the target, and the rename made durable.
bool MoveIntoPlace(const std::string& temporaryPath, const std::string& path) {
  if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    ::unlink(temporaryPath.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(path));
  if (AfterSaveHook()) AfterSaveHook()();
  return true;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 18 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id of a temporary file of our replace ("NAME.tmp.PID.COUNTER"), or 0 for any other name.
long TemporaryOwner(std::string_view name) {
  const auto counterDot = name.rfind('.');
  if (counterDot == std::string_view::npos || !AllDigits(name.substr(counterDot + 1))) return 0;
  const std::string_view rest = name.substr(0, counterDot);
  const auto pidDot = rest.rfind('.');
  if (pidDot == std::string_view::npos || !AllDigits(rest.substr(pidDot + 1))) return 0;
  const std::string_view marker = ".tmp";
  const std::string_view head = rest.substr(0, pidDot);
  if (head.size() <= marker.size() || head.substr(head.size() - marker.size()) != marker) return 0;
  return std::stol(std::string(rest.substr(pidDot + 1)));
}

// A process that no longer exists; one we may not signal (EPERM) is alive. Our own id counts as
// gone: the clean-up runs before this process has begun any replace.
bool IsGone(long pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  if (pid == ::getpid()) return true;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Made on the first save behind; its destruction at exit writes what is still queued.
SaveWriter& Writer() {
  AfterSaveHook();  // built first, so it outlives the writer's last saves at exit
  static SaveWriter writer(&WriteTemporary, &MoveIntoPlace);
  return writer;
}

[[maybe_unused]] const bool registered = ProcessState::AddReset([] { PersistentFiles::SetSavesBehind(false); });

}  // namespace

int PersistentFiles::RemoveStaleTemporaries(const std::string& directory) {
  DIR* entries = ::opendir(directory.c_str());
  if (!entries) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!IsGone(TemporaryOwner(name))) continue;
    struct stat status {};
    // Only our own kind of file: a link or a directory of that name is left alone.
    if (::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
      continue;
    }
    if (::unlinkat(::dirfd(entries), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(entries);
  return removed;
}

void PersistentFiles::SetDirectory(std::string directory) { DirectoryStorage() = std::move(directory); }

const std::string& PersistentFiles::Directory() { return DirectoryStorage(); }

std::string PersistentFiles::PathOf(const std::string& fileName) { return Directory() + "/" + fileName; }

bool PersistentFiles::Exists(const std::string& path) {
  FinishSaves();
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// Opened without blocking (a FIFO nobody writes would hang a blocking open), and checked on the
// descriptor itself so that nothing can be swapped in between the check and the read.
std::optional<std::vector<std::uint8_t>> PersistentFiles::ReadAll(const std::string& path, std::string* whyNot) {
  FinishSaves();
  const auto fail = [whyNot](std::string reason) -> std::optional<std::vector<std::uint8_t>> {
    if (whyNot) *whyNot = std::move(reason);
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (status.st_size > static_cast<off_t>(kMaxFileSize)) {
    ::close(fd);
    return fail("larger than " + std::to_string(kMaxFileSize) + " bytes");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::uint8_t chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(std::strerror(error));
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same cap.
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileSize) {
      ::close(fd);
      return fail("larger than " + std::to_string(kMaxFileSize) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

bool PersistentFiles::ReplaceAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::optional<std::string> temporaryPath = WriteTemporary(path, bytes);
  return temporaryPath && MoveIntoPlace(*temporaryPath, path);
}

void PersistentFiles::SetSavesBehind(bool behind) {
  if (!behind) FinishSaves();
  SavesBehind() = behind;
}

bool PersistentFiles::ReplaceBehind(const std::string& path, std::vector<std::uint8_t> bytes) {
  if (!SavesBehind()) return ReplaceAtomically(path, bytes);
  Writer().Add(path, std::move(bytes));
  return true;
}

void PersistentFiles::FinishSaves() {
  if (SavesBehind()) Writer().Finish();
}

std::uint64_t PersistentFiles::SavesMark() { return SavesBehind() ? Writer().mark() : 0; }

bool PersistentFiles::SavedUpTo(std::uint64_t mark) { return !SavesBehind() || Writer().DoneUpTo(mark); }

std::size_t PersistentFiles::CoalescedSaves() { return Writer().coalesced(); }

void PersistentFiles::SetAfterSave(std::function<void()> hook) { AfterSaveHook() = std::move(hook); }

}  // namespace gridfall
