// One consumer of the report stream: it claims reports, verifies and ranks each once, answers the
// waiting server and acknowledges the entry; what a dead consumer left pending it claims in turn.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/RedisPool.h"
#include "server/Store.h"
#include "server/Tickets.h"

namespace gridfall::server {

struct VerifierSettings {
  std::string consumer;  // this consumer's name in the group; unique among the live ones
  // A report pending this long with another consumer is taken over: that one has died or hangs.
  int claimIdleMs = 5000;
  int batch = 16;  // entries read at once
  // For tests of a worker's death only: every report is held this long at the stage named
  // ("claimed": read but not ranked; "ranked": ranked and its answer kept, but neither sent nor
  // acknowledged), so that a test can kill the worker there.
  std::string holdAt;
  int holdMs = 600000;
  // The key the servers sign tickets with (never logged); empty: a key of this process, which
  // reads no server's ticket.
  std::string ticketKey;
};

class VerifierWorker {
 public:
  using Log = std::function<void(const std::string&)>;

  VerifierWorker(Store& store, std::shared_ptr<RedisPool> pool, VerifierSettings settings, Log log);

  // Reads and ranks reports until Stop; a Redis that fails is waited for, never a reason to end.
  void Run();
  void Stop() { stopping_ = true; }

  // The consumer group, made with the stream when neither exists yet; it starts at the stream's
  // first entry, so that reports added before any worker ran are read too.
  static void EnsureGroup(RedisPool& pool);

 private:
  struct Entry {
    std::string id;
    std::vector<std::pair<std::string, std::string>> fields;  // none: the entry was trimmed away
  };

  // Takes over entries that another consumer left pending for longer than claimIdleMs.
  std::vector<Entry> ClaimAbandoned();
  std::vector<Entry> ReadNew();
  void Handle(const Entry& entry);
  void Hold(const std::string& stage, const std::string& entryId);
  // True when this consumer may rank the report whose lock key this is; false while another does.
  bool TakeLock(const std::string& key);

  Store& store_;
  std::shared_ptr<RedisPool> pool_;
  VerifierSettings settings_;
  Tickets tickets_;
  Log log_;
  std::atomic<bool> stopping_{false};
  std::string claimCursor_ = "0-0";
};

}  // namespace gridfall::server
