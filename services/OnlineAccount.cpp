// Reads and writes the account file; the token never leaves it in a file others can read.
#include "services/OnlineAccount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/PersistentFiles.h"
#include "platform/Random.h"

namespace gridfall {

namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<OnlineAccount> OnlineAccount::Load(const std::string& path) {
  const auto bytes = PersistentFiles::ReadAll(path);
  if (!bytes) return std::nullopt;
  const nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto player = parsed.find("player");
  const auto name = parsed.find("name");
  const auto token = parsed.find("token");
  if (player == parsed.end() || !player->is_string() || player->get<std::string>().empty() || name == parsed.end() ||
      !name->is_string() || token == parsed.end() || !token->is_string() || token->get<std::string>().empty())
    return std::nullopt;
  // A file someone loosened is tightened again before its token is used.
  chmod(path.c_str(), S_IRUSR | S_IWUSR);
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

void OnlineAccount::Remove(const std::string& path) { unlink(path.c_str()); }

std::string GenerateDisplayName() {
  static constexpr const char* kAdjectives[] = {"Brisk", "Clever", "Daring", "Eager", "Gentle", "Happy", "Jolly",
                                                "Lucky", "Mighty", "Nimble", "Quiet", "Rapid", "Sunny", "Swift",
                                                "Witty", "Zesty"};
  static constexpr const char* kAnimals[] = {"Otter", "Falcon", "Panda", "Badger", "Heron", "Lynx", "Marten", "Newt",
                                             "Puffin", "Quail", "Raven", "Seal", "Tiger", "Walrus", "Yak", "Zebra"};
  Random& random = Random::Effects();
  const std::string adjective = kAdjectives[random.Range(0, static_cast<int>(std::size(kAdjectives)))];
  const std::string animal = kAnimals[random.Range(0, static_cast<int>(std::size(kAnimals)))];
  return adjective + " " + animal + " " + std::to_string(random.Range(10, 100));
}

}  // namespace gridfall
