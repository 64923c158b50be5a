// The token bucket as a Lua script run by Redis: refill by elapsed time, take one, expire when idle.
#include "server/RedisRateLimiter.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cmath>

#include "server/RedisPool.h"
#include "server/RedisScript.h"

namespace gridfall::server {

namespace {

// Buckets are KEYS[1..count] with their rates and bursts in pairs from ARGV[offset + 1]. They are
// taken from in order and the first that is spent stops the rest (they are not charged). 1 allows,
// 0 refuses.
const char* const kTakeBuckets = R"lua(
local function take_buckets(count, offset)
  if count == 0 then return 1 end
  local clock = redis.call('TIME')
  local now = tonumber(clock[1]) + tonumber(clock[2]) / 1000000
  for i = 1, count do
    local key = KEYS[i]
    local rate = tonumber(ARGV[offset + 2 * i - 1])
    local burst = tonumber(ARGV[offset + 2 * i])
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
end
)lua";

const RedisScript& TakeScript() {
  static const RedisScript script(std::string(kTakeBuckets) + "return take_buckets(#KEYS, 0)\n");
  return script;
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
  AddBucket(key, buckets, limits);
  other->AddBucket(thenKey, buckets, limits);
  return buckets.empty() || Take(buckets, limits);
}

int RedisRateLimiter::RetryAfterSeconds() const {
  return perSecond_ <= 0 ? 0 : std::max(1, static_cast<int>(std::ceil(1 / perSecond_)));
}

bool RedisRateLimiter::Take(const std::vector<std::string>& buckets, const std::vector<std::string>& limits) {
  return pool_->Run(
      [&](RedisConnection& connection) { return TakeScript().Run(connection, buckets, limits)->integer == 1; });
}

const char* RedisRateLimiter::TakeBucketsLua() { return kTakeBuckets; }

void RedisRateLimiter::AddBucket(const std::string& key, std::vector<std::string>& buckets,
                                 std::vector<std::string>& limits) const {
  if (perSecond_ <= 0) return;  // a limit turned off has no bucket
  buckets.push_back(prefix_ + key);
  limits.insert(limits.end(), {rate_, burstText_});
}

}  // namespace gridfall::server
