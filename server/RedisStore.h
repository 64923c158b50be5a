// The store for more than one machine: Redis, one sorted set per board so top rows and ranks are logarithmic.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

struct redisContext;

namespace gridfall::server {

// Keys: "gridfall:players:next" (the registration counter), "gridfall:token:HASH" (a hash with the
// player's id and name), "gridfall:names" (id to name) and "gridfall:board:BOARD" (a sorted set of
// player ids scored by the negated best, so that ascending order with ties by id is board order).
class RedisStore : public Store {
 public:
  // Connects at once, so that a wrong address is an error at start-up rather than at the first request.
  // A Redis that asks for a password gets the one in the environment variable GRIDFALL_REDIS_PASSWORD
  // (never on the command line, where every user of the machine could read it).
  RedisStore(std::string host, int port);
  ~RedisStore() override;

  Player AddPlayer(const std::string& name, const std::string& tokenHash) override;
  std::optional<Player> FindPlayer(const std::string& tokenHash) override;
  ScoreOutcome ReportScore(const std::string& board, const std::string& playerId,
                           std::int64_t score) override;
  std::vector<RankedEntry> Top(const std::string& board, int count) override;
  std::optional<RankedEntry> Rank(const std::string& board, const std::string& playerId) override;
  std::int64_t Count(const std::string& board) override;
  std::optional<std::string> KeptAnswer(const std::string& playerId, const std::string& reportId) override;
  std::string KeepAnswer(const std::string& playerId, const std::string& reportId, const std::string& answer) override;

 private:
  class Connection;
  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);

  std::string host_;
  int port_;
  std::string password_;
  // Idle connections; a request takes one (or opens one) and gives it back when it went well.
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace gridfall::server
