// The local scores in SQLite: table names come from the fixed board list, values are bound, never pasted.
#include "services/LocalLeaderboard.h"

#include <sqlite3.h>

namespace gridfall {

namespace {

// Board names are checked before they get here (IsBoard): letters, digits and the dashes of a date.
std::string TableOf(const std::string& board) {
  std::string table = "games_" + board;
  for (char& c : table)
    if (c == '-') c = '_';
  return table;
}

constexpr const char* kColumns =
    " (game INTEGER PRIMARY KEY AUTOINCREMENT, score INTEGER NOT NULL, replay TEXT NOT NULL DEFAULT '')";

}  // namespace

struct LocalLeaderboard::Store {
  sqlite3* database = nullptr;
  ~Store() {
    if (database) sqlite3_close(database);
  }
  bool Open(const std::string& path);
  // A database made before the games kept their replays gets the column; its old games have none.
  bool AddReplayColumn(const std::string& board);
  // A day's board gets its table the first time it is used.
  bool EnsureDailyTable(const std::string& board);
  std::optional<std::vector<Game>> Query(const std::string& board, const char* order, int count);
};

LocalLeaderboard::LocalLeaderboard(std::string path) : path_(std::move(path)), store_(std::make_unique<Store>()) {}

LocalLeaderboard::~LocalLeaderboard() = default;

bool LocalLeaderboard::Store::Open(const std::string& path) {
  if (database) return true;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    database = nullptr;
    return false;
  }
  // Another copy of the game may hold the file for a moment.
  sqlite3_busy_timeout(database, 500);
  // A write-ahead log: a game's score reaches the disk with one sync of the log, where the rollback
  // journal needs several. The tables are made in one transaction, so the first game over pays only
  // for its own.
  sqlite3_exec(database, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  std::string create = "BEGIN;";
  for (const ModeFacts& mode : ModeTable::kModes)
    if (!mode.daily) create += "CREATE TABLE IF NOT EXISTS " + TableOf(mode.leaderboard) + kColumns + ";";
  create += "COMMIT;";
  bool made = sqlite3_exec(database, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const ModeFacts& mode : ModeTable::kModes) made = made && (mode.daily || AddReplayColumn(mode.leaderboard));
  if (!made) {
    sqlite3_close(database);
    database = nullptr;
    return false;
  }
  return true;
}

bool LocalLeaderboard::Store::AddReplayColumn(const std::string& board) {
  const std::string columns = "SELECT 1 FROM pragma_table_info('" + TableOf(board) + "') WHERE name = 'replay'";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, columns.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  const int step = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (step == SQLITE_ROW) return true;
  if (step != SQLITE_DONE) return false;
  const std::string add = "ALTER TABLE " + TableOf(board) + " ADD COLUMN replay TEXT NOT NULL DEFAULT ''";
  return sqlite3_exec(database, add.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool LocalLeaderboard::Store::EnsureDailyTable(const std::string& board) {
  if (!DailyRecord::IsDailyBoard(board)) return true;
  const std::string create = "CREATE TABLE IF NOT EXISTS " + TableOf(board) + kColumns;
  return sqlite3_exec(database, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool LocalLeaderboard::AddGame(const std::string& board, std::int64_t score, const std::string& replay) {
  if (!IsBoard(board) || !store_->Open(path_) || !store_->EnsureDailyTable(board)) return false;
  sqlite3* database = store_->database;
  const std::string insert = "INSERT INTO " + TableOf(board) + " (score, replay) VALUES (?, ?)";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, insert.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_int64(statement, 1, score);
  sqlite3_bind_text(statement, 2, replay.data(), static_cast<int>(replay.size()), SQLITE_TRANSIENT);
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return done;
}

std::optional<std::vector<LocalLeaderboard::Game>> LocalLeaderboard::Store::Query(const std::string& board,
                                                                                  const char* order, int count) {
  const std::string select = "SELECT game, score, replay FROM " + TableOf(board) + " ORDER BY " + order + " LIMIT ?";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, select.c_str(), -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
  sqlite3_bind_int(statement, 1, count);
  std::vector<Game> games;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* replay = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
    games.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                     replay ? std::string(replay) : std::string()});
  }
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE) return std::nullopt;
  return games;
}

std::optional<std::vector<LocalLeaderboard::Game>> LocalLeaderboard::Best(const std::string& board, int count) {
  if (!IsBoard(board) || !store_->Open(path_) || !store_->EnsureDailyTable(board)) return std::nullopt;
  return store_->Query(board, "score DESC, game ASC", count);
}

std::optional<LocalLeaderboard::Game> LocalLeaderboard::Ranked(const std::string& board, int rank) {
  if (rank < 1) return std::nullopt;
  auto best = Best(board, rank);
  if (!best || static_cast<int>(best->size()) < rank) return std::nullopt;
  return std::move(best->back());
}

std::optional<std::vector<LocalLeaderboard::Game>> LocalLeaderboard::Recent(const std::string& board, int count) {
  if (!IsBoard(board) || !store_->Open(path_) || !store_->EnsureDailyTable(board)) return std::nullopt;
  return store_->Query(board, "game DESC", count);
}

}  // namespace gridfall
