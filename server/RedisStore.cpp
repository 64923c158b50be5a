// The Redis store: commands through pooled hiredis connections, reads optionally from a replica.
#include "server/RedisStore.h"

#include <hiredis/hiredis.h>

#include <cmath>
#include <cstdlib>

#include "server/RedisRateLimiter.h"
#include "server/RedisScript.h"

namespace gridfall::server {

namespace {

std::string BoardKey(const std::string& board) { return "gridfall:board:" + board; }
std::string TokenKey(const std::string& hash) { return "gridfall:token:" + hash; }
std::string UnticketedKey(const std::string& board) { return "gridfall:unticketed:" + board; }

// KEYS: the board, its unticketed set; ARGV: the negated score, the player, "1" when unticketed.
// A script, so that the flag changes in the same step as the best it belongs to.
const char* const kRankScore = R"lua(
local changed = redis.call('ZADD', KEYS[1], 'LT', 'CH', ARGV[1], ARGV[2])
if changed == 1 then
  if ARGV[3] == '1' then redis.call('SADD', KEYS[2], ARGV[2]) else redis.call('SREM', KEYS[2], ARGV[2]) end
end
return {changed, redis.call('ZSCORE', KEYS[1], ARGV[2]), redis.call('ZRANK', KEYS[1], ARGV[2])}
)lua";
const char* const kNamesKey = "gridfall:names";

std::string Text(const redisReply* reply) { return RedisConnection::Text(reply); }
bool IsNil(const redisReply* reply) { return RedisConnection::IsNil(reply); }

// Board members carry the negated score; Redis answers it as text.
std::int64_t ScoreOf(const redisReply* reply) {
  return -static_cast<std::int64_t>(std::llround(std::strtod(Text(reply).c_str(), nullptr)));
}

// CONFIG GET's answer: a flat array of names and values.
std::string ConfigValue(RedisConnection& connection, const std::string& name) {
  const auto reply = connection.Command({"CONFIG", "GET", name});
  return reply->type == REDIS_REPLY_ARRAY && reply->elements == 2 ? Text(reply->element[1]) : std::string();
}

}  // namespace

RedisStore::RedisStore(RedisTarget target, StoreOptions options)
    : options_(std::move(options)), primary_(std::make_shared<RedisPool>(std::move(target))) {
  if (!options_.readReplica.empty()) {
    RedisTarget replica = RedisTarget::Parse(options_.readReplica);
    if (replica.sentinel()) throw std::invalid_argument("--read-replica takes redis://HOST:PORT");
    replica_ = std::make_unique<RedisPool>(std::move(replica));
  }
  primary_->Run([](RedisConnection& connection) { return connection.Command({"PING"}); });
}

RedisStore::RedisStore(std::string host, int port) : RedisStore(RedisTarget{{{std::move(host), port}}, ""}) {}

RedisStore::~RedisStore() = default;

std::string RedisStore::WhyVolatile() {
  return primary_->Run([](RedisConnection& connection) -> std::string {
    std::string appendOnly, fsync;
    try {
      appendOnly = ConfigValue(connection, "appendonly");
      fsync = ConfigValue(connection, "appendfsync");
    } catch (const RedisReplyError& failure) {
      return "cannot ask Redis at " + connection.address() + " how it persists (" + failure.what() + ")";
    }
    if (appendOnly != "yes") {
      return "Redis at " + connection.address() + " has no append-only file (appendonly " + appendOnly +
             "), so a restart loses acknowledged scores";
    }
    if (fsync != "always" && fsync != "everysec") {
      return "Redis at " + connection.address() + " leaves syncing its append-only file to the system (appendfsync " +
             fsync + "), so a crash can lose acknowledged scores";
    }
    return "";
  });
}

void RedisStore::AppendWait(RedisConnection& connection) const {
  if (options_.waitReplicas > 0) {
    connection.Append({"WAIT", std::to_string(options_.waitReplicas), std::to_string(options_.waitTimeoutMs)});
  }
}

void RedisStore::CheckWait(RedisConnection& connection) const {
  if (options_.waitReplicas <= 0) return;
  const auto reached = connection.Next();
  if (reached->integer < options_.waitReplicas) {
    // Not acknowledged: the write may be lost in a failover, so the client is told to try again
    // (a report or a registration repeated is harmless: only a better score counts).
    throw StoreError("the write reached " + std::to_string(reached->integer) + " of " +
                     std::to_string(options_.waitReplicas) + " replicas in time");
  }
}

template <typename Work>
auto RedisStore::Read(Work&& work) {
  if (replica_) {
    try {
      return replica_->Run(work);
    } catch (const StoreError&) {
      // A replica that is down or still syncing leaves the reads to the primary.
    }
  }
  return primary_->Run(work);
}

Player RedisStore::AddPlayer(const std::string& name, const std::string& tokenHash) {
  return primary_->Run([&](RedisConnection& connection) {
    const auto sequence = connection.Command({"INCR", "gridfall:players:next"});
    Player player{LeaderboardRules::PlayerIdFor(sequence->integer), name};
    connection.Append({"HSETNX", TokenKey(tokenHash), "id", player.id});
    connection.Append({"HSET", TokenKey(tokenHash), "name", name});
    connection.Append({"HSET", kNamesKey, player.id, name});
    AppendWait(connection);
    const auto fresh = connection.Next();
    connection.Next();
    connection.Next();
    CheckWait(connection);
    if (fresh->integer != 1) throw StoreError("token hash already taken");
    return player;
  });
}

std::optional<Player> RedisStore::FindPlayer(const std::string& tokenHash) {
  // Always the primary: a player registered a moment ago may not have reached the replica yet.
  const auto fields = primary_->Run([&](RedisConnection& connection) {
    return connection.Command({"HMGET", TokenKey(tokenHash), "id", "name"});
  });
  if (fields->type != REDIS_REPLY_ARRAY || fields->elements != 2 || IsNil(fields->element[0])) return std::nullopt;
  return Player{Text(fields->element[0]), Text(fields->element[1])};
}

ScoreOutcome RedisStore::ReportScore(const std::string& board, const std::string& playerId, std::int64_t score) {
  return RankScore(board, playerId, score, false);
}

ScoreOutcome RedisStore::RankScore(const std::string& board, const std::string& playerId, std::int64_t score,
                                   bool unticketed) {
  return primary_->Run([&](RedisConnection& connection) {
    connection.Append({"EVAL", kRankScore, "2", BoardKey(board), UnticketedKey(board), std::to_string(-score), playerId,
                       unticketed ? "1" : "0"});
    AppendWait(connection);
    const auto results = connection.Next();
    CheckWait(connection);
    if (results->type != REDIS_REPLY_ARRAY || results->elements != 3) throw StoreError("Redis: score script failed");
    ScoreOutcome outcome;
    outcome.improved = results->element[0]->integer == 1;
    outcome.best = ScoreOf(results->element[1]);
    outcome.rank = static_cast<int>(results->element[2]->integer) + 1;
    return outcome;
  });
}

std::vector<RankedEntry> RedisStore::Top(const std::string& board, int count) {
  return Read([&](RedisConnection& connection) {
    const auto range = connection.Command({"ZRANGE", BoardKey(board), "0", std::to_string(count - 1), "WITHSCORES"});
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
      std::vector<std::string> flags = {"SMISMEMBER", UnticketedKey(board)};
      for (const RankedEntry& row : rows) flags.push_back(row.player);
      connection.Append(lookup);
      connection.Append(flags);
      const auto names = connection.Next();
      const auto unticketed = connection.Next();
      for (std::size_t i = 0; i < rows.size() && i < names->elements; ++i) rows[i].name = Text(names->element[i]);
      for (std::size_t i = 0; i < rows.size() && i < unticketed->elements; ++i)
        rows[i].unticketed = unticketed->element[i]->integer == 1;
    }
    return rows;
  });
}

std::optional<RankedEntry> RedisStore::Rank(const std::string& board, const std::string& playerId) {
  return Read([&](RedisConnection& connection) -> std::optional<RankedEntry> {
    connection.Append({"ZSCORE", BoardKey(board), playerId});
    connection.Append({"ZRANK", BoardKey(board), playerId});
    connection.Append({"HGET", kNamesKey, playerId});
    connection.Append({"SISMEMBER", UnticketedKey(board), playerId});
    const auto score = connection.Next();
    const auto rank = connection.Next();
    const auto name = connection.Next();
    const auto unticketed = connection.Next();
    if (IsNil(score.get()) || IsNil(rank.get())) return std::nullopt;
    return RankedEntry{static_cast<int>(rank->integer) + 1, playerId, Text(name.get()), ScoreOf(score.get()),
                       unticketed->integer == 1};
  });
}

std::int64_t RedisStore::Count(const std::string& board) {
  return Read([&](RedisConnection& connection) { return connection.Command({"ZCARD", BoardKey(board)})->integer; });
}

std::unique_ptr<RateLimit> RedisStore::MakeRateLimiter(const std::string& name, double perSecond, double burst) {
  return std::make_unique<RedisRateLimiter>(primary_, name, perSecond, burst);
}

namespace {

// A client resends a report for as long as it cannot hear an answer; a month covers any outage.
constexpr const char* kReportAnswerSeconds = "2592000";

const char* const kReportKeyPrefix = "gridfall:report:";

std::string ReportKey(const std::string& playerId, const std::string& reportId) {
  return kReportKeyPrefix + playerId + ":" + reportId;
}

// KEYS: the buckets, then the token's key when there is a token. ARGV: the bucket count, the
// buckets' rates and bursts, the report id ('' for none) and the prefix of the kept answers' keys.
// The kept answer's key is made here from the player the token names, which only this script
// knows: fine on one Redis (or a primary and its replicas), which is what the store runs on.
// Answers {0} when a limit refused, {1} for no such player, else {1, id, name, kept answer or nil}.
const RedisScript& LookUpReportScript() {
  static const RedisScript script(std::string(RedisRateLimiter::TakeBucketsLua()) + R"lua(
local count = tonumber(ARGV[1])
if take_buckets(count, 1) == 0 then return {0} end
local token = KEYS[count + 1]
if not token then return {1} end
local player = redis.call('HMGET', token, 'id', 'name')
if not player[1] then return {1} end
local kept = false
local id = ARGV[2 * count + 2]
if id ~= '' then kept = redis.call('GET', ARGV[2 * count + 3] .. player[1] .. ':' .. id) end
return {1, player[1], player[2], kept}
)lua");
  return script;
}

}  // namespace

ReportLookup RedisStore::LookUpReport(RateLimit& byAddress, const std::string& address, RateLimit& byToken,
                                      const std::string& tokenHash, const std::string& reportId) {
  const auto* addressLimit = dynamic_cast<const RedisRateLimiter*>(&byAddress);
  const auto* tokenLimit = dynamic_cast<const RedisRateLimiter*>(&byToken);
  if (!addressLimit || !tokenLimit || addressLimit->pool() != primary_.get() || tokenLimit->pool() != primary_.get())
    return Store::LookUpReport(byAddress, address, byToken, tokenHash, reportId);
  std::vector<std::string> keys, arguments = {""};
  addressLimit->AddBucket(address, keys, arguments);
  if (!tokenHash.empty()) tokenLimit->AddBucket(tokenHash, keys, arguments);
  arguments[0] = std::to_string(keys.size());
  if (!tokenHash.empty()) keys.push_back(TokenKey(tokenHash));
  arguments.insert(arguments.end(), {reportId, kReportKeyPrefix});
  // Always the primary: a player or an answer written a moment ago may not be on a replica yet.
  const auto answer =
      primary_->Run([&](RedisConnection& connection) { return LookUpReportScript().Run(connection, keys, arguments); });
  ReportLookup lookup;
  if (answer->type != REDIS_REPLY_ARRAY || answer->elements < 1) throw StoreError("Redis: bad report look-up answer");
  lookup.allowed = answer->element[0]->integer == 1;
  if (answer->elements >= 4) {
    lookup.player = Player{Text(answer->element[1]), Text(answer->element[2])};
    if (!IsNil(answer->element[3])) lookup.kept = Text(answer->element[3]);
  }
  return lookup;
}

std::optional<std::string> RedisStore::KeptAnswer(const std::string& playerId, const std::string& reportId) {
  // The primary: the answer kept a moment ago may not have reached a replica yet.
  const auto answer = primary_->Run([&](RedisConnection& connection) {
    return connection.Command({"GET", ReportKey(playerId, reportId)});
  });
  if (IsNil(answer.get())) return std::nullopt;
  return Text(answer.get());
}

std::string RedisStore::KeepAnswer(const std::string& playerId, const std::string& reportId,
                                   const std::string& answer) {
  return SetOnceAndRead(ReportKey(playerId, reportId), answer, kReportAnswerSeconds);
}

std::string RedisStore::SetOnceAndRead(const std::string& key, const std::string& value, const std::string& seconds) {
  const auto kept = primary_->Run([&](RedisConnection& connection) {
    connection.Append({"SET", key, value, "NX", "EX", seconds});
    connection.Append({"GET", key});
    AppendWait(connection);
    connection.Next();
    auto reply = connection.Next();
    CheckWait(connection);
    return reply;
  });
  return IsNil(kept.get()) ? value : Text(kept.get());
}

namespace {

// A player's daily attempt counts only while the day's board takes reports: that day and the next.
constexpr const char* kDailyAttemptSeconds = "259200";

}  // namespace

bool RedisStore::UseTicket(const std::string& nonce, std::int64_t keepSeconds) {
  const auto used = primary_->Run([&](RedisConnection& connection) {
    connection.Append({"SET", "gridfall:ticket:" + nonce, "1", "NX", "EX", std::to_string(keepSeconds)});
    AppendWait(connection);
    auto reply = connection.Next();
    CheckWait(connection);
    return reply;
  });
  // SET NX answers nil when the key was there already.
  return !IsNil(used.get());
}

std::string RedisStore::ClaimDailyAttempt(const std::string& date, const std::string& playerId,
                                          const std::string& attempt) {
  return SetOnceAndRead("gridfall:daily:" + date + ":" + playerId, attempt, kDailyAttemptSeconds);
}

}  // namespace gridfall::server
