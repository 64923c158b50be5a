// Pooled connections to one Redis role: a fixed address, or the primary that Redis Sentinel names.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/RedisConnection.h"

namespace gridfall::server {

// Where to connect: "HOST:PORT" pairs and, for Sentinel, the name of the watched primary.
struct RedisTarget {
  std::vector<std::pair<std::string, int>> addresses;
  std::string primaryName;  // empty: the first address is the server itself; set: the addresses are Sentinels

  // Reads "redis://HOST:PORT" or "redis-sentinel://HOST:PORT[,HOST:PORT...]/NAME";
  // throws std::invalid_argument on anything else.
  static RedisTarget Parse(const std::string& spec);
  bool sentinel() const { return !primaryName.empty(); }
};

class RedisPool {
 public:
  // Nothing is connected until the first Run. A password comes from GRIDFALL_REDIS_PASSWORD.
  explicit RedisPool(RedisTarget target);
  ~RedisPool();

  // Runs `work` on a pooled connection (opened, and for Sentinel looked up, when none is idle) and
  // gives it back when the work went well. A failed link, or a primary that turned replica, drops
  // every idle connection; the Sentinel pool then asks the Sentinels again on the next Run, so that
  // after a failover it finds the new primary by itself.
  template <typename Work>
  auto Run(Work&& work) {
    Lease lease = Acquire();
    try {
      auto result = work(*lease.connection);
      Release(std::move(lease));
      return result;
    } catch (const RedisReplyError& failure) {
      if (failure.HasCode("READONLY") || failure.HasCode("LOADING") || failure.HasCode("MASTERDOWN")) {
        Forget(lease.generation);
      }
      throw;
    } catch (const StoreError&) {
      if (lease.connection->broken()) Forget(lease.generation);
      throw;
    }
  }

  const RedisTarget& target() const { return target_; }
  // The address the pool now connects to ("HOST:PORT"), looked up when needed; throws StoreError.
  std::string CurrentAddress();

 private:
  struct Lease {
    std::unique_ptr<RedisConnection> connection;
    unsigned long generation = 0;
  };
  Lease Acquire();
  void Release(Lease lease);
  // Drops the idle connections of `generation` and, for Sentinel, the looked-up primary (once per
  // generation, however many requests saw the same failure).
  void Forget(unsigned long generation);
  // Asks each Sentinel in turn for the primary's address; throws StoreError when none answers.
  std::pair<std::string, int> LookUpPrimary() const;

  RedisTarget target_;
  std::string password_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_;
  unsigned long generation_ = 0;
  std::pair<std::string, int> address_;  // port 0 until looked up
};

}  // namespace gridfall::server
