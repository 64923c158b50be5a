// The token bucket as a Lua script run by Redis: refill by elapsed time, take one, expire when idle.
#include "server/RedisRateLimiter.h"

#include <hiredis/hiredis.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "server/RedisPool.h"

namespace gridfall::server {

namespace {

// KEYS are buckets, ARGV their rates and bursts in pairs. The buckets are taken from in order and
// the first that is spent stops the rest (they are not charged). Answers 1 to allow, 0 to refuse.
const char* const kTakeToken = R"lua(
local clock = redis.call('TIME')
local now = tonumber(clock[1]) + tonumber(clock[2]) / 1000000
for i, key in ipairs(KEYS) do
  local rate = tonumber(ARGV[2 * i - 1])
  local burst = tonumber(ARGV[2 * i])
  local bucket = redis.call('HMGET', key, 'tokens', 'at')
  local tokens = tonumber(bucket[1]) or burst
  local at = tonumber(bucket[2]) or now
  tokens = math.min(burst, tokens + math.max(0, now - at) * rate)
  local allowed = tokens >= 1
  if allowed then tokens = tokens - 1 end
  redis.call('HSET', key, 'tokens', tostring(tokens), 'at', string.format('%.6f', now))
  redis.call('PEXPIRE', key, math.ceil((burst / rate + 1) * 1000))
  if not allowed then return 0 end
end
return 1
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
    : perSecond_(perSecond),
      burst_(std::max(burst, 1.0)),
      pool_(std::move(pool)),
      prefix_("gridfall:rate:" + name + ":"),
      rate_(std::to_string(perSecond_)),
      burstText_(std::to_string(burst_)) {}

bool RedisRateLimiter::Allow(const std::string& key) {
  if (perSecond_ <= 0) return true;
  return Take({prefix_ + key}, {rate_, burstText_});
}

bool RedisRateLimiter::AllowBoth(const std::string& key, RateLimit& then, const std::string& thenKey) {
  auto* other = dynamic_cast<RedisRateLimiter*>(&then);
  if (!other || other->pool_ != pool_) return RateLimit::AllowBoth(key, then, thenKey);
  std::vector<std::string> buckets, limits;
  for (const RedisRateLimiter* limiter : {this, other}) {
    if (limiter->perSecond_ <= 0) continue;  // a limit turned off has no bucket
    buckets.push_back(limiter->prefix_ + (limiter == this ? key : thenKey));
    limits.insert(limits.end(), {limiter->rate_, limiter->burstText_});
  }
  return buckets.empty() || Take(buckets, limits);
}

int RedisRateLimiter::RetryAfterSeconds() const {
  return perSecond_ <= 0 ? 0 : std::max(1, static_cast<int>(std::ceil(1 / perSecond_)));
}

bool RedisRateLimiter::Take(const std::vector<std::string>& buckets, const std::vector<std::string>& limits) {
  auto command = [&](const std::string& verb, const std::string& script) {
    std::vector<std::string> arguments = {verb, script, std::to_string(buckets.size())};
    arguments.insert(arguments.end(), buckets.begin(), buckets.end());
    arguments.insert(arguments.end(), limits.begin(), limits.end());
    return arguments;
  };
  return pool_->Run([&](RedisConnection& connection) {
    try {
      return connection.Command(command("EVALSHA", TakeTokenSha()))->integer == 1;
    } catch (const RedisReplyError& failure) {
      // A Redis that restarted, or a newly promoted one, may not have the script yet.
      if (!failure.HasCode("NOSCRIPT")) throw;
      return connection.Command(command("EVAL", kTakeToken))->integer == 1;
    }
  });
}

}  // namespace gridfall::server
