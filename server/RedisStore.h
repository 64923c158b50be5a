// The store for more than one machine: Redis, one sorted set per board so top rows and ranks are logarithmic.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/RedisPool.h"
#include "server/Store.h"

namespace gridfall::server {

// Keys: "gridfall:players:next" (the registration counter), "gridfall:token:HASH" (a hash with the
// player's id and name), "gridfall:names" (id to name), "gridfall:board:BOARD" (a sorted set of
// player ids scored by the negated best, so that ascending order with ties by id is board order)
// "gridfall:unticketed:BOARD" (the players whose best there came without a ticket),
// "gridfall:ticket:NONCE" (a ticket used), "gridfall:daily:DATE:PLAYER" (the player's ranked attempt
// of that day) and "gridfall:rate:..." (the rate-limit buckets). A server keeps nothing of its own, so any
// number of them can serve one Redis.
class RedisStore : public Store {
 public:
  // Connects at once, so that a wrong address is an error at start-up rather than at the first request.
  // A Redis that asks for a password gets the one in the environment variable GRIDFALL_REDIS_PASSWORD
  // (never on the command line, where every user of the machine could read it).
  explicit RedisStore(RedisTarget target, StoreOptions options = {});
  RedisStore(std::string host, int port);
  ~RedisStore() override;

  // Empty when the primary keeps every acknowledged write across a restart (an append-only file
  // synced always or every second); otherwise why not.
  std::string WhyVolatile();

  Player AddPlayer(const std::string& name, const std::string& tokenHash) override;
  std::optional<Player> FindPlayer(const std::string& tokenHash) override;
  ScoreOutcome ReportScore(const std::string& board, const std::string& playerId, std::int64_t score) override;
  std::vector<RankedEntry> Top(const std::string& board, int count) override;
  std::optional<RankedEntry> Rank(const std::string& board, const std::string& playerId) override;
  std::int64_t Count(const std::string& board) override;
  std::optional<std::string> KeptAnswer(const std::string& playerId, const std::string& reportId) override;
  std::string KeepAnswer(const std::string& playerId, const std::string& reportId, const std::string& answer) override;
  ScoreOutcome RankScore(const std::string& board, const std::string& playerId, std::int64_t score,
                         bool unticketed) override;
  bool UseTicket(const std::string& nonce, std::int64_t keepSeconds) override;
  std::string ClaimDailyAttempt(const std::string& date, const std::string& playerId,
                                const std::string& attempt) override;
  std::unique_ptr<RateLimit> MakeRateLimiter(const std::string& name, double perSecond, double burst) override;
  // With both limits in this Redis: one script, one round trip, for the limits, the token and the kept answer.
  ReportLookup LookUpReport(RateLimit& byAddress, const std::string& address, RateLimit& byToken,
                            const std::string& tokenHash, const std::string& reportId) override;

 private:
  // Queues the WAIT that a write asked for, when one is asked for.
  void AppendWait(RedisConnection& connection) const;
  // Reads the WAIT's answer; throws StoreError when too few replicas took the write in time.
  void CheckWait(RedisConnection& connection) const;
  // Sets the key to the value unless it holds one already, with an expiry; what it holds after.
  std::string SetOnceAndRead(const std::string& key, const std::string& value, const std::string& seconds);
  // Runs a leaderboard read on the replica, or on the primary when there is none or it fails.
  template <typename Work>
  auto Read(Work&& work);

  StoreOptions options_;
  std::shared_ptr<RedisPool> primary_;
  std::unique_ptr<RedisPool> replica_;
};

}  // namespace gridfall::server
