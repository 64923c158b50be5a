// The one storage interface of the server: players, their token hashes and the best score per board.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/LeaderboardRules.h"
#include "server/RateLimit.h"

namespace gridfall::server {

// A store that cannot answer (a lost connection, a full disk) throws this; the API turns it into 503.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Player {
  std::string id;
  std::string name;
};

// What a score report left on the board: the player's best (old or new) and its rank.
struct ScoreOutcome {
  std::int64_t best = 0;
  bool improved = false;
  int rank = 0;
};

// What a score report learns before its replay is played: whether the limits let it through, the
// player whose token it carries, and the answer kept for its id.
struct ReportLookup {
  bool allowed = true;
  std::optional<Player> player;     // none: no token, or one nobody has (or the limits refused)
  std::optional<std::string> kept;  // the answer to the first report with this id
};

// Every implementation keeps the rules of LeaderboardRules: the best score per player and board,
// ranks and top rows in RanksAbove order. Callers check board ids, scores and names first.
// Implementations are safe to call from many threads at once.
class Store {
 public:
  virtual ~Store() = default;

  // Adds a player under the hash of its token and returns the new player with its id.
  virtual Player AddPlayer(const std::string& name, const std::string& tokenHash) = 0;
  // The player whose token has this hash, or none.
  virtual std::optional<Player> FindPlayer(const std::string& tokenHash) = 0;

  // Records a score; only a better one replaces the player's best.
  virtual ScoreOutcome ReportScore(const std::string& board, const std::string& playerId, std::int64_t score) = 0;
  // The first `count` rows of a board, with the players' names.
  virtual std::vector<RankedEntry> Top(const std::string& board, int count) = 0;
  // The player's row on a board, or none when the player has no score there.
  virtual std::optional<RankedEntry> Rank(const std::string& board, const std::string& playerId) = 0;
  // The number of players with a score on a board.
  virtual std::int64_t Count(const std::string& board) = 0;

  // A rate limiter named `name` ("token", "address") whose buckets live where this store keeps
  // them: in this process by default, shared by every server of the store otherwise.
  virtual std::unique_ptr<RateLimit> MakeRateLimiter(const std::string& name, double perSecond, double burst);

  // A report the client sends again (it never heard the first answer) gets the first answer back.
  // The answer kept for a player's report id, or none when no report with that id was ranked.
  virtual std::optional<std::string> KeptAnswer(const std::string& playerId, const std::string& reportId) = 0;
  // Keeps the answer to a ranked report and returns the one kept for its id: the first, when two
  // reports with the same id were ranked at once.
  virtual std::string KeepAnswer(const std::string& playerId, const std::string& reportId,
                                 const std::string& answer) = 0;

  // Tickets and the daily challenge. A store that keeps none of them throws StoreError.
  // Records a score as ReportScore does, and whether it came without a ticket: the flag belongs to
  // the best, so it changes only with the best, in the same write.
  virtual ScoreOutcome RankScore(const std::string& board, const std::string& playerId, std::int64_t score,
                                 bool unticketed);
  // Records the one use of a ticket (by its nonce); false when it had been used already. The use
  // is remembered for `keepSeconds`, which callers make longer than the ticket's lifetime.
  virtual bool UseTicket(const std::string& nonce, std::int64_t keepSeconds);
  // A player's one ranked attempt of a day: keeps `attempt` when the player has none for `date`
  // yet, and returns the attempt kept (the first, when two claim at once).
  virtual std::string ClaimDailyAttempt(const std::string& date, const std::string& playerId,
                                        const std::string& attempt);

  // A score report's checks before its replay is played, in this order: the address's limit, and
  // the token's with it when there is a token (byAddress.AllowBoth); the token's player; the answer
  // kept for `reportId` (when not empty). Each step runs only when the one before passed. A store
  // may do it all in one step; by default it is Allow/AllowBoth, FindPlayer and KeptAnswer.
  virtual ReportLookup LookUpReport(RateLimit& byAddress, const std::string& address, RateLimit& byToken,
                                    const std::string& tokenHash, const std::string& reportId);
};

// How a store is opened, beyond its address.
struct StoreOptions {
  // Start even on a Redis that would lose acknowledged writes when it restarts.
  bool allowVolatile = false;
  // "redis://HOST:PORT" of a replica that serves the leaderboard reads; empty: the primary does.
  std::string readReplica;
  // Each write waits (WAIT) until this many replicas have it, or fails after waitTimeoutMs.
  int waitReplicas = 0;
  int waitTimeoutMs = 500;
};

// Opens the store a command line names: "sqlite:FILE", "redis://HOST:PORT" or
// "redis-sentinel://HOST:PORT[,HOST:PORT...]/NAME". Throws std::invalid_argument for an unknown
// form or options the store cannot take, and StoreError when the store cannot be opened or does
// not keep what it acknowledges (unless the options allow it).
std::unique_ptr<Store> OpenStore(const std::string& spec, const StoreOptions& options = {});

}  // namespace gridfall::server
