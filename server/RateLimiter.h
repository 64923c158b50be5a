// Token buckets by key (a player token or an address): a burst allowance refilled at a steady rate.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/RateLimit.h"

namespace gridfall::server {

class RateLimiter : public RateLimit {
 public:
  using Clock = std::chrono::steady_clock;

  // `perSecond` requests a second on average, at most `burst` at once. A rate of 0 turns it off.
  RateLimiter(double perSecond, double burst);

  bool Allow(const std::string& key) override { return Allow(key, Clock::now()); }
  bool Allow(const std::string& key, Clock::time_point now);
  int RetryAfterSeconds() const override;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void ForgetIdle(Clock::time_point now);

  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_ = Clock::now();
};

}  // namespace gridfall::server
