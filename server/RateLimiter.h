// Token buckets by key (a player token or an address): a burst allowance refilled at a steady rate.
#pragma once

#include <string>

namespace gridfall::server {

// The API only asks whether a request may go on; where the buckets live is the store's choice.
class RateLimiter {
 public:
  // `perSecond` requests a second on average, at most `burst` at once. A rate of 0 turns it off.
  RateLimiter(double perSecond, double burst);
  virtual ~RateLimiter() = default;

  // True when the request may go on (and counts it); false when the key has spent its allowance.
  // A limiter that keeps its buckets in a store throws StoreError when the store cannot answer.
  virtual bool Allow(const std::string& key) = 0;
  // Allow(key) && then.Allow(thenKey), which a limiter may do in one step when both share a store.
  virtual bool AllowBoth(const std::string& key, RateLimiter& then, const std::string& thenKey);
  // Whole seconds until the next request of a spent key would be allowed.
  int RetryAfterSeconds() const;

 protected:
  double perSecond_;
  double burst_;
};

}  // namespace gridfall::server
