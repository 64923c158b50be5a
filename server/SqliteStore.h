// The embedded store: one SQLite database file holding the players, one best score per board and the tickets used.
#pragma once

#include <mutex>
#include <string>

#include "server/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gridfall::server {

class SqliteStore : public Store {
 public:
  // Opens or creates the database at `path` (":memory:" for one that lives with the object).
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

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

 private:
  class Statement;
  void Execute(const char* sql);
  bool HasColumn(const char* table, const char* column);
  std::optional<RankedEntry> RankLocked(const std::string& board, std::int64_t player);
  [[noreturn]] void Fail(const char* what);

  // One connection, used by one request at a time: SQLite writes are serial anyway.
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace gridfall::server
