// The embedded leaderboard: a SQLite database in the data directory, one table per board (natively).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/DailyRecord.h"
#include "records/ModeTable.h"

namespace gridfall {

class LocalLeaderboard {
 public:
  static constexpr const char* fileName = "leaderboards.db";

  struct Game {
    std::int64_t number = 0;  // games count up from 1 per board
    std::int64_t score = 0;
    std::string replay;  // base64; empty for a game kept without one
  };

  // Opens (and makes) the database at `path` on first use.
  explicit LocalLeaderboard(std::string path);
  ~LocalLeaderboard();
  LocalLeaderboard(const LocalLeaderboard&) = delete;
  LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

  // A mode's board, or a day's daily board ("daily-YYYY-MM-DD"); a daily mode's own id is none.
  static bool IsBoard(const std::string& board) {
    for (const ModeFacts& mode : ModeTable::kModes)
      if (!mode.daily && board == mode.leaderboard) return true;
    return DailyRecord::IsDailyBoard(board);
  }

  // False when the board is unknown or the database cannot be written.
  bool AddGame(const std::string& board, std::int64_t score, const std::string& replay = std::string());
  // Best first (an earlier game first among equals); none when the database cannot be read.
  std::optional<std::vector<Game>> Best(const std::string& board, int count);
  // The game at `rank` (1 is the best) of the board; none when there is no such game or no database.
  std::optional<Game> Ranked(const std::string& board, int rank);
  // The latest first.
  std::optional<std::vector<Game>> Recent(const std::string& board, int count);

 private:
  // What the platform keeps the games in: a SQLite database natively (LocalLeaderboard.cpp), a JSON
  // file in the browser's persistent files (LocalLeaderboardFile.cpp), so that the browser build
  // swaps one file.
  struct Store;
  std::string path_;
  std::unique_ptr<Store> store_;
};

}  // namespace gridfall
