// What every rate limiter shares: its rate, its burst and the Retry-After they give.
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace gridfall::server {

RateLimiter::RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::AllowBoth(const std::string& key, RateLimiter& then, const std::string& thenKey) {
  return Allow(key) && then.Allow(thenKey);
}

int RateLimiter::RetryAfterSeconds() const {
  return perSecond_ <= 0 ? 0 : std::max(1, static_cast<int>(std::ceil(1 / perSecond_)));
}

}  // namespace gridfall::server
