// Scripts by digest: the SHA-1 of the text is what EVALSHA names.
#include "server/RedisScript.h"

#include <openssl/evp.h>

#include <cstdio>

namespace gridfall::server {

namespace {

// Runs a Lua script by digest and sends its full text only when Redis answers NOSCRIPT; the digest
// is computed once, at construction, from the same text that EVAL sends.
std::string Sha1Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace

// The digest is taken from text_, not from the parameter, which is already moved from; so text_
// must stay declared before sha_.
RedisScript::RedisScript(std::string text) : text_(std::move(text)), sha_(Sha1Hex(text_)) {}

RedisReply RedisScript::Run(RedisConnection& connection, const std::vector<std::string>& keys,
                            const std::vector<std::string>& arguments) const {
  auto command = [&](const char* verb, const std::string& script) {
    std::vector<std::string> words = {verb, script, std::to_string(keys.size())};
    words.insert(words.end(), keys.begin(), keys.end());
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
  };
  try {
    return connection.Command(command("EVALSHA", sha_));
  } catch (const RedisReplyError& failure) {
    // NOSCRIPT means that nothing ran, so the same keys and arguments can be sent again without
    // applying the script twice.
    if (!failure.HasCode("NOSCRIPT")) throw;
    return connection.Command(command("EVAL", text_));
  }
}

}  // namespace gridfall::server
