// What the API asks of a rate limit: kept in this process's memory, or shared by every instance of the server.
#pragma once

#include <string>

namespace gridfall::server {

class RateLimit {
 public:
  virtual ~RateLimit() = default;
  // True when a request of `key` may go on (and counts it); false when the key has spent its allowance.
  virtual bool Allow(const std::string& key) = 0;
  // Allow(key) && then.Allow(thenKey), which a limit may do in one step when both share a store.
  virtual bool AllowBoth(const std::string& key, RateLimit& then, const std::string& thenKey) {
    return Allow(key) && then.Allow(thenKey);
  }
  // Whole seconds until the next request of a spent key would be allowed.
  virtual int RetryAfterSeconds() const = 0;
};

}  // namespace gridfall::server
