// Token buckets by key, swept now and then so that a flood of keys cannot grow the table for ever.
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace gridfall::server {

RateLimiter::RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
  if (perSecond_ <= 0) return true;
  std::lock_guard lock(mutex_);
  ForgetIdle(now);
  auto [place, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = place->second;
  if (!added) {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    bucket.tokens = std::min(burst_, bucket.tokens + std::max(elapsed, 0.0) * perSecond_);
    bucket.updated = now;
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

int RateLimiter::RetryAfterSeconds() const {
  return perSecond_ <= 0 ? 0 : std::max(1, static_cast<int>(std::ceil(1 / perSecond_)));
}

void RateLimiter::ForgetIdle(Clock::time_point now) {
  // A bucket idle long enough to be full again is the same as no bucket.
  const auto refill = std::chrono::duration<double>(burst_ / perSecond_ + 1);
  if (now - lastSweep_ < refill) return;
  lastSweep_ = now;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    it = now - it->second.updated > refill ? buckets_.erase(it) : std::next(it);
  }
}

}  // namespace gridfall::server
