// Reads and writes the account file; the token never leaves it in a file others can read.
#include "services/OnlineAccount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Random.h"

namespace gridfall {

namespace {

// Far above any real account (an id, a name of 24 characters and a token of 64).
constexpr off_t kMaxAccountBytes = 64 * 1024;

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// A token is sent as a header value: anything but visible ASCII could end the header early and add
// one of its own, so such a token marks the file as damaged.
bool IsHeaderSafe(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  }
  return true;
}

// The account file's text, read through the descriptor it is checked on; a symbolic link is not
// followed, so that tightening the permissions can never reach a file elsewhere.
std::optional<std::string> ReadOwnFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat status {};
  bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxAccountBytes;
  char chunk[4096];
  while (ok) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(chunk, static_cast<std::size_t>(n));
    ok = text.size() <= static_cast<std::size_t>(kMaxAccountBytes);
  }
  // A file someone loosened is tightened again before its token is used.
  if (ok && (status.st_mode & 077) != 0) fchmod(fd, S_IRUSR | S_IWUSR);
  close(fd);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace

std::optional<OnlineAccount> OnlineAccount::Load(const std::string& path) {
  const auto text = ReadOwnFile(path);
  if (!text) return std::nullopt;
  const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto player = parsed.find("player");
  const auto name = parsed.find("name");
  const auto token = parsed.find("token");
  if (player == parsed.end() || !player->is_string() || player->get<std::string>().empty() || name == parsed.end() ||
      !name->is_string() || token == parsed.end() || !token->is_string() || token->get<std::string>().empty() ||
      !IsHeaderSafe(token->get<std::string>()))
    return std::nullopt;
  return OnlineAccount{player->get<std::string>(), name->get<std::string>(), token->get<std::string>()};
}

bool OnlineAccount::Save(const std::string& path) const {
  const std::string text = nlohmann::json{{"player", player}, {"name", name}, {"token", token}}.dump();
  const std::string temporary = path + ".tmp";
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::string GenerateDisplayName() {
  static constexpr const char* kAdjectives[] = {"Brisk", "Clever", "Daring", "Eager",  "Gentle", "Happy",
                                                "Jolly", "Lucky",  "Mighty", "Nimble", "Quiet",  "Rapid",
                                                "Sunny", "Swift",  "Witty",  "Zesty"};
  static constexpr const char* kAnimals[] = {"Otter",  "Falcon", "Panda",  "Badger", "Heron", "Lynx",
                                             "Marten", "Newt",   "Puffin", "Quail",  "Raven", "Seal",
                                             "Tiger",  "Walrus", "Yak",    "Zebra"};
  Random& random = Random::Effects();
  const std::string adjective = kAdjectives[random.Range(0, static_cast<int>(std::size(kAdjectives)))];
  const std::string animal = kAnimals[random.Range(0, static_cast<int>(std::size(kAnimals)))];
  return adjective + " " + animal + " " + std::to_string(random.Range(10, 100));
}

}  // namespace gridfall
