// Tickets: the server's signed word that it dealt a player a seed for a board, so that nobody can
// shop for a lucky deal. Each ticket ranks once, for 30 days after it was issued.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gridfall::server {

struct Ticket {
  std::string player;
  std::string board;  // "classic", "bomb", "hard" or "daily-YYYY-MM-DD"
  std::uint64_t seed = 0;
  std::int64_t issuedAt = 0;  // seconds since 1970
  std::string nonce;          // random: names the ticket when its one use is recorded
};

class Tickets {
 public:
  static constexpr std::int64_t kLifetimeSeconds = 30 * 86400;
  static constexpr std::size_t kMinKeyBytes = 16;

  // Signs with this key (HMAC-SHA256); the key is never shown.
  explicit Tickets(std::string key);

  // A fresh key from the system's secure generator, for a server started without a key file.
  static std::string RandomKey();
  // The key of a key file: its bytes without the line end an editor adds. Throws std::runtime_error
  // naming the file when it cannot be read or holds fewer than kMinKeyBytes.
  static std::string ReadKeyFile(const std::string& path);
  // A seed from the secure generator: a deal nobody can choose.
  static std::uint64_t RandomSeed();
  // 16 random bytes as hexadecimal: a name nobody can guess.
  static std::string NewNonce();

  // A new ticket with a fresh nonce, and its text for the client.
  Ticket Issue(const std::string& player, const std::string& board, std::uint64_t seed, std::int64_t now) const;
  std::string Text(const Ticket& ticket) const;
  // The ticket a text holds, when it is well formed, signed with this key and not expired at `now`;
  // otherwise none and why not.
  std::optional<Ticket> Read(const std::string& text, std::int64_t now, std::string* whyNot = nullptr) const;

  // The day's online seed, the same for every player: the first 8 bytes (big-endian) of
  // HMAC-SHA256(key, "daily:YYYY-MM-DD"). Without the key nobody can see the deal before the day.
  std::uint64_t DailySeed(const std::string& date) const;

 private:
  std::string Mac(const std::string& message) const;

  std::string key_;
};

}  // namespace gridfall::server
