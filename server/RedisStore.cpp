// The Redis store: commands through hiredis, one pooled connection per request in flight.
#include "server/RedisStore.h"

#include <hiredis/hiredis.h>

#include <cmath>
#include <cstdlib>
#include <sys/time.h>

namespace gridfall::server {

namespace {

struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

std::string BoardKey(const std::string& board) { return "gridfall:board:" + board; }
std::string TokenKey(const std::string& hash) { return "gridfall:token:" + hash; }
const char* const kNamesKey = "gridfall:names";

std::string Text(const redisReply* reply) {
  return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
             ? std::string(reply->str, reply->len)
             : std::string();
}

bool IsNil(const redisReply* reply) { return !reply || reply->type == REDIS_REPLY_NIL; }

// Board members carry the negated score; Redis answers it as text.
std::int64_t ScoreOf(const redisReply* reply) {
  return -static_cast<std::int64_t>(std::llround(std::strtod(Text(reply).c_str(), nullptr)));
}

}  // namespace

// One hiredis connection. Any failure throws and the connection is not given back to the pool.
class RedisStore::Connection {
 public:
  Connection(const std::string& host, int port, const std::string& password) {
    const timeval timeout{2, 0};
    context_ = redisConnectWithTimeout(host.c_str(), port, timeout);
    if (!context_ || context_->err) {
      const std::string message = context_ ? context_->errstr : "out of memory";
      redisFree(context_);
      context_ = nullptr;
      throw StoreError("cannot reach Redis at " + host + ":" + std::to_string(port) + ": " + message);
    }
    redisSetTimeout(context_, timeout);
    if (!password.empty()) {
      try {
        Command({"AUTH", password});
      } catch (const StoreError&) {
        redisFree(context_);
        context_ = nullptr;
        throw StoreError("Redis at " + host + ":" + std::to_string(port) + " refused the password");
      }
    }
  }
  ~Connection() { redisFree(context_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Queues one command; arguments are passed binary-safe, never formatted into the command text.
  void Append(const std::vector<std::string>& arguments) {
    std::vector<const char*> pointers;
    std::vector<std::size_t> lengths;
    for (const auto& argument : arguments) {
      pointers.push_back(argument.data());
      lengths.push_back(argument.size());
    }
    if (redisAppendCommandArgv(context_, static_cast<int>(arguments.size()), pointers.data(), lengths.data()) !=
        REDIS_OK) {
      Fail();
    }
  }
  Reply Next() {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) Fail();
    Reply reply(static_cast<redisReply*>(raw));
    if (reply->type == REDIS_REPLY_ERROR) throw StoreError("Redis: " + std::string(reply->str, reply->len));
    return reply;
  }
  Reply Command(const std::vector<std::string>& arguments) {
    Append(arguments);
    return Next();
  }

 private:
  [[noreturn]] void Fail() { throw StoreError(std::string("Redis connection: ") + context_->errstr); }
  redisContext* context_ = nullptr;
};

RedisStore::RedisStore(std::string host, int port) : host_(std::move(host)), port_(port) {
  if (const char* password = std::getenv("GRIDFALL_REDIS_PASSWORD")) password_ = password;
  auto connection = Acquire();
  connection->Command({"PING"});
  Release(std::move(connection));
}

RedisStore::~RedisStore() = default;

std::unique_ptr<RedisStore::Connection> RedisStore::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  return std::make_unique<Connection>(host_, port_, password_);
}

void RedisStore::Release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

Player RedisStore::AddPlayer(const std::string& name, const std::string& tokenHash) {
  auto connection = Acquire();
  const auto sequence = connection->Command({"INCR", "gridfall:players:next"});
  Player player{LeaderboardRules::PlayerIdFor(sequence->integer), name};
  connection->Append({"HSETNX", TokenKey(tokenHash), "id", player.id});
  connection->Append({"HSET", TokenKey(tokenHash), "name", name});
  connection->Append({"HSET", kNamesKey, player.id, name});
  const auto fresh = connection->Next();
  connection->Next();
  connection->Next();
  Release(std::move(connection));
  if (fresh->integer != 1) throw StoreError("token hash already taken");
  return player;
}

std::optional<Player> RedisStore::FindPlayer(const std::string& tokenHash) {
  auto connection = Acquire();
  const auto fields = connection->Command({"HMGET", TokenKey(tokenHash), "id", "name"});
  Release(std::move(connection));
  if (fields->type != REDIS_REPLY_ARRAY || fields->elements != 2 || IsNil(fields->element[0])) return std::nullopt;
  return Player{Text(fields->element[0]), Text(fields->element[1])};
}

ScoreOutcome RedisStore::ReportScore(const std::string& board, const std::string& playerId,
                                     std::int64_t score) {
  auto connection = Acquire();
  const std::string key = BoardKey(board);
  // One transaction, so that the best and the rank read back are those the write left.
  connection->Append({"MULTI"});
  connection->Append({"ZADD", key, "LT", "CH", std::to_string(-score), playerId});
  connection->Append({"ZSCORE", key, playerId});
  connection->Append({"ZRANK", key, playerId});
  connection->Append({"EXEC"});
  for (int queued = 0; queued < 4; ++queued) connection->Next();
  const auto results = connection->Next();
  Release(std::move(connection));
  if (results->type != REDIS_REPLY_ARRAY || results->elements != 3) throw StoreError("Redis: transaction failed");
  ScoreOutcome outcome;
  outcome.improved = results->element[0]->integer == 1;
  outcome.best = ScoreOf(results->element[1]);
  outcome.rank = static_cast<int>(results->element[2]->integer) + 1;
  return outcome;
}

std::vector<RankedEntry> RedisStore::Top(const std::string& board, int count) {
  auto connection = Acquire();
  const auto range =
      connection->Command({"ZRANGE", BoardKey(board), "0", std::to_string(count - 1), "WITHSCORES"});
  std::vector<RankedEntry> rows;
  std::vector<std::string> lookup = {"HMGET", kNamesKey};
  for (std::size_t i = 0; i + 1 < range->elements; i += 2) {
    RankedEntry row;
    row.rank = static_cast<int>(rows.size()) + 1;
    row.player = Text(range->element[i]);
    row.score = ScoreOf(range->element[i + 1]);
    lookup.push_back(row.player);
    rows.push_back(std::move(row));
  }
  if (!rows.empty()) {
    const auto names = connection->Command(lookup);
    for (std::size_t i = 0; i < rows.size() && i < names->elements; ++i) rows[i].name = Text(names->element[i]);
  }
  Release(std::move(connection));
  return rows;
}

std::optional<RankedEntry> RedisStore::Rank(const std::string& board, const std::string& playerId) {
  auto connection = Acquire();
  connection->Append({"ZSCORE", BoardKey(board), playerId});
  connection->Append({"ZRANK", BoardKey(board), playerId});
  connection->Append({"HGET", kNamesKey, playerId});
  const auto score = connection->Next();
  const auto rank = connection->Next();
  const auto name = connection->Next();
  Release(std::move(connection));
  if (IsNil(score.get()) || IsNil(rank.get())) return std::nullopt;
  return RankedEntry{static_cast<int>(rank->integer) + 1, playerId, Text(name.get()), ScoreOf(score.get())};
}

std::int64_t RedisStore::Count(const std::string& board) {
  auto connection = Acquire();
  const auto count = connection->Command({"ZCARD", BoardKey(board)});
  Release(std::move(connection));
  return count->integer;
}

namespace {

// A client resends a report for as long as it cannot hear an answer; a month covers any outage.
constexpr const char* kReportAnswerSeconds = "2592000";

std::string ReportKey(const std::string& playerId, const std::string& reportId) {
  return "gridfall:report:" + playerId + ":" + reportId;
}

}  // namespace

std::optional<std::string> RedisStore::KeptAnswer(const std::string& playerId, const std::string& reportId) {
  auto connection = Acquire();
  const auto answer = connection->Command({"GET", ReportKey(playerId, reportId)});
  Release(std::move(connection));
  if (IsNil(answer.get())) return std::nullopt;
  return Text(answer.get());
}

std::string RedisStore::KeepAnswer(const std::string& playerId, const std::string& reportId,
                                   const std::string& answer) {
  auto connection = Acquire();
  const std::string key = ReportKey(playerId, reportId);
  connection->Append({"SET", key, answer, "NX", "EX", kReportAnswerSeconds});
  connection->Append({"GET", key});
  connection->Next();
  const auto kept = connection->Next();
  Release(std::move(connection));
  return IsNil(kept.get()) ? answer : Text(kept.get());
}

}  // namespace gridfall::server
