// The server's counters for /metrics, in the Prometheus text format: requests and latency by route and
// status, requests turned away by a rate limit, and store failures.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace gridfall::server {

class Metrics {
 public:
  // Counts one answered request. `route` is a route's pattern, never the raw path, so that the
  // number of series stays small whatever clients send.
  void Record(const std::string& route, int status, double seconds);
  void CountStoreError();

  // Every counter as Prometheus text (version 0.0.4).
  std::string Text() const;

  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1,    5};

 private:
  struct Series {
    std::uint64_t count = 0;
    double sum = 0;
    std::array<std::uint64_t, kBuckets.size()> buckets{};  // not cumulative here; summed when printed
  };

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, Series> series_;
  std::uint64_t rateLimited_ = 0;
  std::uint64_t storeErrors_ = 0;
};

}  // namespace gridfall::server
