// Player tokens from OpenSSL's generator, hashed with SHA-256.
#include "server/Tokens.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace gridfall::server::Tokens {

namespace {

// Each byte gives two digits, high half first, so 0x0a becomes "0a": leading zeros are kept and
// the text is twice count long.
std::string Hex(const unsigned char* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

}  // namespace

std::string NewToken() {
  unsigned char bytes[32];
  // RAND_bytes returns 1 on success; on anything else this throws, so no token is made from an
  // unfilled buffer.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no secure random bytes");
  return Hex(bytes, sizeof bytes);
}

std::string Hash(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The buffer has room for OpenSSL's largest digest; length comes back as 32 for SHA-256, so the
  // hash has 64 digits.
  if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Hex(digest, length);
}

std::string FromAuthorization(const std::string& header) {
  const std::string prefix = "Bearer ";
  // The prefix must match exactly, case included, and something must follow it: "Bearer " alone
  // gives "".
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return "";
  return header.substr(prefix.size());
}

}  // namespace gridfall::server::Tokens
