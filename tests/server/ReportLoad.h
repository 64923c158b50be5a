// Clients that register and report rising scores against running servers, keeping what was acknowledged.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Store.h"

namespace gridfall::server::testing {

class ReportLoad {
 public:
  // What one client was told: its registration and the best score acknowledged on "classic".
  struct Acknowledged {
    std::string token;
    std::string player;
    std::int64_t best = -1;  // -1: no report acknowledged
  };

  // `clients` threads, client i on ports[i % size]; each retries its registration until it is
  // acknowledged, then reports 1, 2, 3... back to back, whatever the answers.
  ReportLoad(std::vector<int> ports, int clients);
  ~ReportLoad() { Stop(); }

  void Stop();
  long acknowledgedReports() const { return acknowledged_.load(); }
  long failedRequests() const { return failed_.load(); }
  // Waits until `count` more reports have been acknowledged than when it was called; false after 30 s.
  bool WaitForMoreReports(long count) const;

  // Every acknowledged registration and report found in `store`; names what is missing.
  std::vector<std::string> Missing(Store& store);

 private:
  void Client(int index, int port);

  std::vector<Acknowledged> clients_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stop_{false};
  std::atomic<long> acknowledged_{0};
  std::atomic<long> failed_{0};
};

}  // namespace gridfall::server::testing
