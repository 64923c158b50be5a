// Tickets as text: "PLAYER.BOARD.SEED.ISSUED.NONCE.MAC", the MAC an HMAC-SHA256 in hexadecimal.
#include "server/Tickets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace gridfall::server {

namespace {

// Far longer than any ticket this server writes; a longer text is refused before it is split.
constexpr std::size_t kMaxTicketLength = 256;
constexpr std::size_t kNonceBytes = 16;

// Two digits per byte, high half first: 0xa7 gives "a7". The digits must stay lower case, since
// IsPlain refuses capitals.
std::string Hex(const unsigned char* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// Throws on failure, so no caller goes on to use a buffer that was never filled.
void SecureRandom(unsigned char* bytes, std::size_t count) {
  if (RAND_bytes(bytes, static_cast<int>(count)) != 1) throw std::runtime_error("no secure random bytes");
}

// A field of a ticket's text: never empty, and never holding the separator.
bool IsPlain(const std::string& field) {
  if (field.empty()) return false;
  for (const char c : field)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

// The whole text must be the number: "12x" stops early and fails, and a value too large for the
// type sets an error. "007" does pass as 7; Read catches that spelling later by comparing
// payloads.
template <typename Number>
bool ParseNumber(const std::string& text, Number& out) {
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

std::vector<std::string> Split(const std::string& text, char separator) {
  // Starts with one empty part and adds one per separator, so empty fields are kept: "a..b" gives
  // "a", "" and "b".
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The signed part of a ticket: the prefix keeps it apart from every other message this key signs.
std::string Payload(const Ticket& ticket) {
  // The order of the fields must match the indexes Read uses, and changing it makes tickets
  // already handed out unreadable.
  return ticket.player + "." + ticket.board + "." + std::to_string(ticket.seed) + "." +
         std::to_string(ticket.issuedAt) + "." + ticket.nonce;
}

}  // namespace

Tickets::Tickets(std::string key) : key_(std::move(key)) {}

// The key is raw bytes that may include zeros, hence the explicit length. Tickets signed with it
// can be read only where the same key is held.
std::string Tickets::RandomKey() {
  unsigned char bytes[32];
  SecureRandom(bytes, sizeof bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string Tickets::ReadKeyFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the ticket key file '" + path + "'");
  std::string key((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error("cannot read the ticket key file '" + path + "'");
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  // Measured after the line endings at the end are dropped, so a final newline neither changes the
  // key nor counts towards the minimum.
  if (key.size() < kMinKeyBytes) {
    throw std::runtime_error("the ticket key file '" + path + "' holds fewer than " + std::to_string(kMinKeyBytes) +
                             " bytes");
  }
  return key;
}

std::uint64_t Tickets::RandomSeed() {
  unsigned char bytes[8];
  SecureRandom(bytes, sizeof bytes);
  std::uint64_t seed = 0;
  // The first byte ends up highest: 01 02 03 04 05 06 07 08 gives 0x0102030405060708.
  for (const unsigned char byte : bytes) seed = (seed << 8) | byte;
  return seed;
}

// Returns the 32 raw bytes of the digest, not text: Text and Read turn them into hex, while
// DailySeed takes its number straight from them.
std::string Tickets::Mac(const std::string& message) const {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length)) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Tickets::NewNonce() {
  unsigned char nonce[kNonceBytes];
  SecureRandom(nonce, sizeof nonce);
  return Hex(nonce, sizeof nonce);
}

// Only fills in the fields; the signature is made when Text writes the ticket out.
Ticket Tickets::Issue(const std::string& player, const std::string& board, std::uint64_t seed, std::int64_t now) const {
  return Ticket{player, board, seed, now, NewNonce()};
}

std::string Tickets::Text(const Ticket& ticket) const {
  const std::string payload = Payload(ticket);
  // The "ticket:" prefix is signed but not written, so Read has to add it again. It differs from
  // the "daily:" of DailySeed, so a MAC made for one use never stands for the other.
  const std::string mac = Mac("ticket:" + payload);
  return payload + "." + Hex(reinterpret_cast<const unsigned char*>(mac.data()), mac.size());
}

// Checks the form first, then the signature, then the exact spelling and last the age. `whyNot` is
// written only on refusal. A good ticket can be read repeatedly, as nothing here records its use.
std::optional<Ticket> Tickets::Read(const std::string& text, std::int64_t now, std::string* whyNot) const {
  const auto refuse = [whyNot](const char* why) -> std::optional<Ticket> {
    if (whyNot) *whyNot = why;
    return std::nullopt;
  };
  if (text.size() > kMaxTicketLength) return refuse("the ticket is not one this server writes");
  const std::vector<std::string> parts = Split(text, '.');
  // Five separators make six parts, the last of them the MAC.
  if (parts.size() != 6) return refuse("the ticket is not one this server writes");
  for (const std::string& part : parts)
    if (!IsPlain(part)) return refuse("the ticket is not one this server writes");
  Ticket ticket{parts[0], parts[1], 0, 0, parts[4]};
  if (!ParseNumber(parts[2], ticket.seed) || !ParseNumber(parts[3], ticket.issuedAt))
    return refuse("the ticket is not one this server writes");

  // Compared in constant time, so the answer's timing tells nothing of the right signature.
  const std::string mac = Mac("ticket:" + Payload(ticket));
  const std::string expected = Hex(reinterpret_cast<const unsigned char*>(mac.data()), mac.size());
  // The lengths are compared first because CRYPTO_memcmp reads expected.size() bytes from both
  // sides and would run past the end of a shorter field.
  if (parts[5].size() != expected.size() || CRYPTO_memcmp(parts[5].data(), expected.data(), expected.size()) != 0)
    return refuse("the ticket's signature is not this server's");
  // The text must be exactly what this server wrote (no leading zeros or other spellings).
  if (Payload(ticket) != text.substr(0, text.size() - expected.size() - 1))
    return refuse("the ticket is not one this server writes");
  // A ticket whose age is exactly kLifetimeSeconds still passes.
  if (now - ticket.issuedAt > kLifetimeSeconds) return refuse("the ticket has expired");
  return ticket;
}

// Derived from the key and the date alone, so servers with the same key agree on a day's seed
// without storing it, and a new key changes the seed of every date.
std::uint64_t Tickets::DailySeed(const std::string& date) const {
  const std::string mac = Mac("daily:" + date);
  std::uint64_t seed = 0;
  // Without the cast, a byte of 0x80 or more could be a negative char, whose sign bits would
  // overwrite the bytes already shifted in.
  for (int i = 0; i < 8; ++i) seed = (seed << 8) | static_cast<unsigned char>(mac[i]);
  return seed;
}

}  // namespace gridfall::server
