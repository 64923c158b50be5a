// The embedded store on SQLite: players(id, name, token_hash), scores(board, player, score, unticketed),
// reports(player, id, answer), the answers to ranked reports by their ids, tickets(nonce, expires),
// the tickets used, and daily_attempts(day, player, attempt), each player's ranked attempt of a day.
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <charconv>
#include <ctime>

namespace gridfall::server {

// A prepared statement that finalises itself; reset and rebound for each use.
class SqliteStore::Statement {
 public:
  // A failed prepare throws out of the constructor, so a `Statement` that exists is ready to bind.
  // Its store must outlive it.
  Statement(SqliteStore& store, const char* sql) : store_(store) {
    if (sqlite3_prepare_v2(store.db_, sql, -1, &statement_, nullptr) != SQLITE_OK) store.Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be bound. Parameters are
    // numbered from 1.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  // True while there is a row to read.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    // Anything but a row or a normal end throws. Callers that ignore the result of a write
    // therefore still hear of a failure, such as a broken constraint or a lock held too long.
    if (result != SQLITE_DONE) store_.Fail("step");
    return false;
  }
  // Columns count from 0, unlike the parameters of `Bind`.
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) const {
    // The text is fetched before its length, because the fetch may convert the value and change
    // its size. NULL reads as "".
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : "";
  }

 private:
  SqliteStore& store_;
  sqlite3_stmt* statement_ = nullptr;
};

namespace {

// Player ids travel as fixed-width text; the database keeps the number. Malformed ids match nobody.
std::int64_t PlayerNumber(const std::string& id) {
  std::int64_t number = -1;
  const auto parsed = std::from_chars(id.data(), id.data() + id.size(), number);
  // The whole text must be a number: "12x" parses as 12 but stops before the "x" and gives -1. No
  // player has that number, since SQLite hands out ids from 1 upwards.
  return parsed.ec == std::errc() && parsed.ptr == id.data() + id.size() ? number : -1;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) {
  // NOMUTEX turns off SQLite's own locking of the connection, so every public method has to hold
  // `mutex_` while it uses `db_`.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // The message is copied before the close, which ends the handle it belongs to. The handle is
    // null when SQLite had no memory for it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open SQLite database '" + path + "': " + message);
  }
  // A statement that meets another connection's lock retries for up to two seconds before it
  // fails.
  sqlite3_busy_timeout(db_, 2000);
  // WAL with normal syncing: a crash may lose the last reports, never the file.
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=NORMAL");
  Execute(
      "CREATE TABLE IF NOT EXISTS players(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
      " token_hash TEXT NOT NULL UNIQUE)");
  // One row per board and player, which the upsert in `RankScore` relies on. `unticketed` is left
  // out here because new and old databases alike get it from the ALTER below.
  Execute(
      "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player INTEGER NOT NULL REFERENCES players(id),"
      " score INTEGER NOT NULL, PRIMARY KEY(board, player))");
  // The same order that `Top` sorts by and `RankLocked` counts in.
  Execute("CREATE INDEX IF NOT EXISTS scores_order ON scores(board, score DESC, player)");
  // A database made before tickets has no flag: its bests were all sent without one.
  if (!HasColumn("scores", "unticketed"))
    Execute("ALTER TABLE scores ADD COLUMN unticketed INTEGER NOT NULL DEFAULT 0");
  Execute("CREATE TABLE IF NOT EXISTS tickets(nonce TEXT PRIMARY KEY, expires INTEGER NOT NULL)");
  Execute("CREATE INDEX IF NOT EXISTS tickets_expiry ON tickets(expires)");
  Execute(
      "CREATE TABLE IF NOT EXISTS daily_attempts(day TEXT NOT NULL, player INTEGER NOT NULL, attempt TEXT NOT NULL,"
      " PRIMARY KEY(day, player))");
  // The key includes the player, so two players may send the same report id without sharing an
  // answer.
  Execute(
      "CREATE TABLE IF NOT EXISTS reports(player INTEGER NOT NULL, id TEXT NOT NULL, answer TEXT NOT NULL,"
      " PRIMARY KEY(player, id))");
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

// For statements with no values to bind and no rows to read. SQLite allocates the error text, so
// it is copied and freed before the throw.
void SqliteStore::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StoreError(std::string("SQLite: ") + message);
  }
}

// Column 1 of `table_info` is the column's name. The table name is pasted into the SQL, so pass
// only fixed names. The test is needed because ADD COLUMN fails on a column that already exists.
bool SqliteStore::HasColumn(const char* table, const char* column) {
  Statement columns(*this, (std::string("PRAGMA table_info(") + table + ")").c_str());
  while (columns.Step())
    if (columns.Text(1) == column) return true;
  return false;
}

// Reads the connection's latest error, so call it before any other use of `db_`.
void SqliteStore::Fail(const char* what) {
  throw StoreError(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_));
}

// The new id is read per connection, so the lock must span both the insert and the read. A token
// hash that is already taken breaks the UNIQUE rule and throws.
Player SqliteStore::AddPlayer(const std::string& name, const std::string& tokenHash) {
  std::lock_guard lock(mutex_);
  Statement insert(*this, "INSERT INTO players(name, token_hash) VALUES(?, ?)");
  insert.Bind(1, name).Bind(2, tokenHash).Step();
  return Player{LeaderboardRules::PlayerIdFor(sqlite3_last_insert_rowid(db_)), name};
}

std::optional<Player> SqliteStore::FindPlayer(const std::string& tokenHash) {
  std::lock_guard lock(mutex_);
  Statement find(*this, "SELECT id, name FROM players WHERE token_hash = ?");
  if (!find.Bind(1, tokenHash).Step()) return std::nullopt;
  return Player{LeaderboardRules::PlayerIdFor(find.Int(0)), find.Text(1)};
}

ScoreOutcome SqliteStore::ReportScore(const std::string& board, const std::string& playerId, std::int64_t score) {
  return RankScore(board, playerId, score, false);
}

ScoreOutcome SqliteStore::RankScore(const std::string& board, const std::string& playerId, std::int64_t score,
                                    bool unticketed) {
  const std::int64_t player = PlayerNumber(playerId);
  std::lock_guard lock(mutex_);
  // One statement, so that two servers sharing the file cannot both think they improved the best.
  Statement write(*this,
                  "INSERT INTO scores(board, player, score, unticketed) VALUES(?, ?, ?, ?) ON CONFLICT(board, player)"
                  " DO UPDATE SET score = excluded.score, unticketed = excluded.unticketed"
                  " WHERE excluded.score > scores.score");
  write.Bind(1, board).Bind(2, player).Bind(3, score).Bind(4, static_cast<std::int64_t>(unticketed)).Step();
  ScoreOutcome outcome;
  // Zero rows change when the WHERE clause turns the update down. With a best of 500, a report of
  // 500 leaves it and is no improvement, while 501 replaces it, flag included.
  outcome.improved = sqlite3_changes(db_) > 0;
  // The row is read back under the same lock, so `best` is the stored score, which may be higher
  // than the one just reported.
  const auto row = RankLocked(board, player);
  if (!row) Fail("report");
  outcome.best = row->score;
  outcome.rank = row->rank;
  return outcome;
}

std::vector<RankedEntry> SqliteStore::Top(const std::string& board, int count) {
  std::lock_guard lock(mutex_);
  // Equal scores are ordered by the lower player number, so each row has a place of its own and
  // the rank is simply its position.
  Statement top(*this,
                "SELECT s.player, p.name, s.score, s.unticketed FROM scores s JOIN players p ON p.id = s.player"
                " WHERE s.board = ? ORDER BY s.score DESC, s.player ASC LIMIT ?");
  top.Bind(1, board).Bind(2, static_cast<std::int64_t>(count));
  std::vector<RankedEntry> rows;
  while (top.Step()) {
    rows.push_back({static_cast<int>(rows.size()) + 1, LeaderboardRules::PlayerIdFor(top.Int(0)), top.Text(1),
                    top.Int(2), top.Int(3) != 0});
  }
  return rows;
}

std::optional<RankedEntry> SqliteStore::Rank(const std::string& board, const std::string& playerId) {
  std::lock_guard lock(mutex_);
  return RankLocked(board, PlayerNumber(playerId));
}

// Does not lock: `Rank` and `RankScore` call it with `mutex_` already held.
std::optional<RankedEntry> SqliteStore::RankLocked(const std::string& board, std::int64_t player) {
  Statement own(*this,
                "SELECT s.score, p.name, s.unticketed FROM scores s JOIN players p ON p.id = s.player"
                " WHERE s.board = ? AND s.player = ?");
  if (!own.Bind(1, board).Bind(2, player).Step()) return std::nullopt;
  RankedEntry row{0, LeaderboardRules::PlayerIdFor(player), own.Text(1), own.Int(0), own.Int(2) != 0};
  Statement above(*this, "SELECT COUNT(*) FROM scores WHERE board = ? AND (score > ? OR (score = ? AND player < ?))");
  // Counts the rows that stand before this one. With 900 for player 3 and 700 for players 5 and 8,
  // player 8 has two before it and ranks 3, while player 5 ranks 2. The tie rule must stay the
  // same as in `Top`.
  above.Bind(1, board).Bind(2, row.score).Bind(3, row.score).Bind(4, player).Step();
  row.rank = static_cast<int>(above.Int(0)) + 1;
  return row;
}

std::int64_t SqliteStore::Count(const std::string& board) {
  std::lock_guard lock(mutex_);
  Statement count(*this, "SELECT COUNT(*) FROM scores WHERE board = ?");
  // COUNT yields a row even for an empty board, so the result of `Step` needs no test.
  count.Bind(1, board).Step();
  return count.Int(0);
}

// None means that no answer is kept under this id for this player.
std::optional<std::string> SqliteStore::KeptAnswer(const std::string& playerId, const std::string& reportId) {
  std::lock_guard lock(mutex_);
  Statement find(*this, "SELECT answer FROM reports WHERE player = ? AND id = ?");
  if (!find.Bind(1, PlayerNumber(playerId)).Bind(2, reportId).Step()) return std::nullopt;
  return find.Text(0);
}

// The first answer kept under an id wins. A second call with another answer inserts nothing and
// returns the first, so repeated reports get the same reply.
std::string SqliteStore::KeepAnswer(const std::string& playerId, const std::string& reportId,
                                    const std::string& answer) {
  const std::int64_t player = PlayerNumber(playerId);
  std::lock_guard lock(mutex_);
  Statement keep(*this, "INSERT OR IGNORE INTO reports(player, id, answer) VALUES(?, ?, ?)");
  keep.Bind(1, player).Bind(2, reportId).Bind(3, answer).Step();
  Statement find(*this, "SELECT answer FROM reports WHERE player = ? AND id = ?");
  if (!find.Bind(1, player).Bind(2, reportId).Step()) Fail("keep report");
  return find.Text(0);
}

// True only for the first use of a nonce. `keepSeconds` must reach past the ticket's own expiry,
// or its row is forgotten while the ticket still holds and the nonce would count as new.
bool SqliteStore::UseTicket(const std::string& nonce, std::int64_t keepSeconds) {
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::lock_guard lock(mutex_);
  // Uses older than any ticket that could still be sent are forgotten, so the table stays small.
  Statement forget(*this, "DELETE FROM tickets WHERE expires < ?");
  forget.Bind(1, now).Step();
  Statement use(*this, "INSERT OR IGNORE INTO tickets(nonce, expires) VALUES(?, ?)");
  use.Bind(1, nonce).Bind(2, now + keepSeconds).Step();
  // Refers to the insert, the last statement to finish, and not to the rows the DELETE removed.
  return sqlite3_changes(db_) > 0;
}

// The first attempt claimed for a day stays. If "a" is stored and "b" is claimed, "a" comes back,
// so the caller compares the result with its own attempt to learn whether it holds the day.
std::string SqliteStore::ClaimDailyAttempt(const std::string& date, const std::string& playerId,
                                           const std::string& attempt) {
  const std::int64_t player = PlayerNumber(playerId);
  std::lock_guard lock(mutex_);
  Statement claim(*this, "INSERT OR IGNORE INTO daily_attempts(day, player, attempt) VALUES(?, ?, ?)");
  claim.Bind(1, date).Bind(2, player).Bind(3, attempt).Step();
  Statement find(*this, "SELECT attempt FROM daily_attempts WHERE day = ? AND player = ?");
  if (!find.Bind(1, date).Bind(2, player).Step()) Fail("daily attempt");
  return find.Text(0);
}

}  // namespace gridfall::server
