// The app's persistent data directory and the few file operations the record files need.
#include "platform/PersistentFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  static unsigned counter = 0;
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

}  // namespace

void PersistentFiles::SetDirectory(std::string directory) { DirectoryStorage() = std::move(directory); }

const std::string& PersistentFiles::Directory() { return DirectoryStorage(); }

std::string PersistentFiles::PathOf(const std::string& fileName) { return Directory() + "/" + fileName; }

bool PersistentFiles::Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

std::optional<std::vector<std::uint8_t>> PersistentFiles::ReadAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

bool PersistentFiles::ReplaceAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temporaryPath;
  const int fd = CreateTemporary(path, temporaryPath);
  if (fd < 0) return false;
  const bool written = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    ::unlink(temporaryPath.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(path));
  if (AfterSaveHook()) AfterSaveHook()();
  return true;
}

void PersistentFiles::SetAfterSave(std::function<void()> hook) { AfterSaveHook() = std::move(hook); }

}  // namespace gridfall
