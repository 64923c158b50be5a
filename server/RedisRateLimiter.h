// Rate-limit buckets in Redis, so that every server over the same Redis spends one allowance per key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/RateLimit.h"

namespace gridfall::server {

class RedisPool;

// One bucket per key in "gridfall:rate:NAME:KEY" (a hash of tokens and the time of the last
// request), taken from and refilled by one Lua script, so two servers can never both spend the
// last token. The clock is the Redis server's, the same for every instance. Idle buckets expire.
class RedisRateLimiter : public RateLimit {
 public:
  RedisRateLimiter(std::shared_ptr<RedisPool> pool, std::string name, double perSecond, double burst);

  bool Allow(const std::string& key) override;
  // One script for both buckets when `then` keeps its buckets in the same Redis: one round trip.
  bool AllowBoth(const std::string& key, RateLimit& then, const std::string& thenKey) override;
  int RetryAfterSeconds() const override;

  // For scripts that take buckets on their way: the Lua function take_buckets(count, offset), which
  // takes KEYS[1..count] with their rates and bursts from ARGV[offset + 1] on and answers 1 or 0.
  static const char* TakeBucketsLua();
  // Adds this limit's bucket for `key` (none when the limit is off) to a take_buckets call.
  void AddBucket(const std::string& key, std::vector<std::string>& buckets, std::vector<std::string>& limits) const;
  const RedisPool* pool() const { return pool_.get(); }

 private:
  // Runs the script on (bucket, rate, burst) triples in order; true when every one allowed.
  bool Take(const std::vector<std::string>& buckets, const std::vector<std::string>& limits);

  double perSecond_;
  double burst_;
  std::shared_ptr<RedisPool> pool_;
  std::string prefix_;
  std::string rate_;
  std::string burstText_;
};

}  // namespace gridfall::server
