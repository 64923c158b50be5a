// Rate-limit buckets in this process's memory: for a single server (the SQLite store).
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/RateLimiter.h"

namespace gridfall::server {

class MemoryRateLimiter : public RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  MemoryRateLimiter(double perSecond, double burst);

  bool Allow(const std::string& key) override { return Allow(key, Clock::now()); }
  bool Allow(const std::string& key, Clock::time_point now);

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void ForgetIdle(Clock::time_point now);

  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_ = Clock::now();
};

}  // namespace gridfall::server
