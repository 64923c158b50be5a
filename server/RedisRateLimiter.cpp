// The token bucket as a Lua script run by Redis: refill by elapsed time, take one, expire when idle.
#include "server/RedisRateLimiter.h"

#include <hiredis/hiredis.h>
#include <openssl/evp.h>

#include <cstdio>

#include "server/RedisPool.h"

namespace gridfall::server {

namespace {

// KEYS[1] the bucket; ARGV[1] tokens a second, ARGV[2] the burst. Answers 1 to allow, 0 to refuse.
const char* const kTakeToken = R"lua(
local rate = tonumber(ARGV[1])
local burst = tonumber(ARGV[2])
local clock = redis.call('TIME')
local now = tonumber(clock[1]) + tonumber(clock[2]) / 1000000
local bucket = redis.call('HMGET', KEYS[1], 'tokens', 'at')
local tokens = tonumber(bucket[1]) or burst
local at = tonumber(bucket[2]) or now
tokens = math.min(burst, tokens + math.max(0, now - at) * rate)
local allowed = 0
if tokens >= 1 then
  tokens = tokens - 1
  allowed = 1
end
redis.call('HSET', KEYS[1], 'tokens', tostring(tokens), 'at', string.format('%.6f', now))
redis.call('PEXPIRE', KEYS[1], math.ceil((burst / rate + 1) * 1000))
return allowed
)lua";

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

const std::string& TakeTokenSha() {
  static const std::string sha = Sha1Hex(kTakeToken);
  return sha;
}

}  // namespace

RedisRateLimiter::RedisRateLimiter(std::shared_ptr<RedisPool> pool, std::string name, double perSecond, double burst)
    : RateLimiter(perSecond, burst),
      pool_(std::move(pool)),
      prefix_("gridfall:rate:" + name + ":"),
      rate_(std::to_string(perSecond_)),
      burstText_(std::to_string(burst_)) {}

bool RedisRateLimiter::Allow(const std::string& key) {
  if (perSecond_ <= 0) return true;
  const std::string bucket = prefix_ + key;
  return pool_->Run([&](RedisConnection& connection) {
    try {
      return connection.Command({"EVALSHA", TakeTokenSha(), "1", bucket, rate_, burstText_})->integer == 1;
    } catch (const RedisReplyError& failure) {
      // A Redis that restarted, or a newly promoted one, may not have the script yet.
      if (!failure.HasCode("NOSCRIPT")) throw;
      return connection.Command({"EVAL", kTakeToken, "1", bucket, rate_, burstText_})->integer == 1;
    }
  });
}

}  // namespace gridfall::server
