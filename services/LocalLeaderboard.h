// The embedded leaderboard: a SQLite database in the data directory, one table per board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace gridfall {

class LocalLeaderboard {
 public:
  static constexpr const char* fileName = "leaderboards.db";

  struct Game {
    std::int64_t number = 0;  // games count up from 1 per board
    std::int64_t score = 0;
  };

  // Opens (and makes) the database at `path` on first use.
  explicit LocalLeaderboard(std::string path) : path_(std::move(path)) {}
  ~LocalLeaderboard();
  LocalLeaderboard(const LocalLeaderboard&) = delete;
  LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

  static bool IsBoard(const std::string& board);

  // False when the board is unknown or the database cannot be written.
  bool AddGame(const std::string& board, std::int64_t score);
  // Best first (an earlier game first among equals); none when the database cannot be read.
  std::optional<std::vector<Game>> Best(const std::string& board, int count);
  // The latest first.
  std::optional<std::vector<Game>> Recent(const std::string& board, int count);

 private:
  bool Open();
  std::optional<std::vector<Game>> Query(const std::string& board, const char* order, int count);

  std::string path_;
  sqlite3* database_ = nullptr;
};

}  // namespace gridfall
