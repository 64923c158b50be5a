// The verifier's loop: XAUTOCLAIM what others abandoned, XREADGROUP what is new, rank, PUBLISH, XACK and XDEL.
#include "server/VerifierWorker.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/ReportRanker.h"
#include "server/ReportStream.h"

namespace gridfall::server {

using nlohmann::json;

namespace {

// One stream entry as Redis answers it: [id, [field, value, ...]], the list nil when it was deleted.
template <typename Entry>
std::vector<Entry> EntriesOf(const redisReply* list) {
  std::vector<Entry> entries;
  if (!list || list->type != REDIS_REPLY_ARRAY) return entries;
  for (std::size_t i = 0; i < list->elements; ++i) {
    const redisReply* item = list->element[i];
    if (item->type != REDIS_REPLY_ARRAY || item->elements != 2) continue;
    Entry entry;
    entry.id = RedisConnection::Text(item->element[0]);
    const redisReply* fields = item->element[1];
    if (fields->type == REDIS_REPLY_ARRAY) {
      for (std::size_t f = 0; f + 1 < fields->elements; f += 2)
        entry.fields.emplace_back(RedisConnection::Text(fields->element[f]),
                                  RedisConnection::Text(fields->element[f + 1]));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string FieldOf(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return "";
}

}  // namespace

VerifierWorker::VerifierWorker(Store& store, std::shared_ptr<RedisPool> pool, VerifierSettings settings, Log log)
    : store_(store),
      pool_(std::move(pool)),
      settings_(std::move(settings)),
      tickets_(settings_.ticketKey.empty() ? Tickets::RandomKey() : settings_.ticketKey),
      log_(std::move(log)) {}

void VerifierWorker::EnsureGroup(RedisPool& pool) {
  try {
    pool.Run([](RedisConnection& connection) {
      return connection.Command({"XGROUP", "CREATE", ReportStream::kStreamKey, ReportStream::kGroup, "0", "MKSTREAM"});
    });
  } catch (const RedisReplyError& failure) {
    if (!failure.HasCode("BUSYGROUP")) throw;
  }
}

std::vector<VerifierWorker::Entry> VerifierWorker::ClaimAbandoned() {
  const auto reply = pool_->Run([&](RedisConnection& connection) {
    return connection.Command({"XAUTOCLAIM", ReportStream::kStreamKey, ReportStream::kGroup, settings_.consumer,
                               std::to_string(settings_.claimIdleMs), claimCursor_, "COUNT",
                               std::to_string(settings_.batch)});
  });
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 2) return {};
  claimCursor_ = RedisConnection::Text(reply->element[0]);
  if (claimCursor_.empty()) claimCursor_ = "0-0";
  auto entries = EntriesOf<Entry>(reply->element[1]);
  // Entries trimmed while pending are only acknowledged: no server waits for them any more.
  if (reply->elements >= 3 && reply->element[2]->type == REDIS_REPLY_ARRAY) {
    for (std::size_t i = 0; i < reply->element[2]->elements; ++i)
      entries.push_back(Entry{RedisConnection::Text(reply->element[2]->element[i]), {}});
  }
  return entries;
}

std::vector<VerifierWorker::Entry> VerifierWorker::ReadNew() {
  // Blocks at most as long as the claims may wait, and well within the connection's time-out.
  const int blockMs = std::max(50, std::min(1000, settings_.claimIdleMs / 2));
  const auto reply = pool_->Run([&](RedisConnection& connection) {
    return connection.Command({"XREADGROUP", "GROUP", ReportStream::kGroup, settings_.consumer, "COUNT",
                               std::to_string(settings_.batch), "BLOCK", std::to_string(blockMs), "STREAMS",
                               ReportStream::kStreamKey, ">"});
  });
  // [[stream, entries]], or nil when nothing came in time.
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 1 || reply->element[0]->elements != 2) return {};
  return EntriesOf<Entry>(reply->element[0]->element[1]);
}

void VerifierWorker::Hold(const std::string& stage, const std::string& entryId) {
  if (settings_.holdAt != stage) return;
  if (log_) log_("holding report " + entryId + " " + stage);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.holdMs);
  while (!stopping_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void VerifierWorker::Handle(const Entry& entry) {
  const std::string player = FieldOf(entry.fields, "player");
  const std::string reply = FieldOf(entry.fields, "reply");
  std::optional<ApiResponse> answer;
  std::string heldLock;
  if (!player.empty()) {
    Hold("claimed", entry.id);
    // A report without the client's id ranks once under its entry's id, should this entry be
    // handled again after a worker died between ranking it and acknowledging it.
    const std::string id = FieldOf(entry.fields, "id");
    ScoreReport report{player, id.empty() ? "stream-" + entry.id : id, json()};
    const std::string lock = "gridfall:ranking:" + report.player + ":" + report.reportId;
    bool locked = false;
    try {
      // Two copies of one report (a client that sent it again while the first was on its way) are
      // ranked one at a time, so that the answer kept is the one the first ranking made.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!answer && !locked) {
        if (const auto kept = store_.KeptAnswer(report.player, report.reportId)) {
          answer = ApiResponse::Json(200, json::parse(*kept));
        } else if (TakeLock(lock)) {
          locked = true;
          report.body = json::parse(FieldOf(entry.fields, "body"));
          answer = ReportRanker::Rank(store_, tickets_, report, static_cast<std::int64_t>(std::time(nullptr)), log_);
        } else if (std::chrono::steady_clock::now() > until) {
          return;  // left pending: it is claimed again once the other copy is done
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
    } catch (const StoreError&) {
      throw;
    } catch (const std::exception& failure) {
      // An entry no worker can read would come back for ever: it is answered and acknowledged.
      if (log_) log_("unreadable report " + entry.id + ": " + failure.what());
      answer = ApiResponse::Error(400, "malformed_body", "the body must be a JSON object");
    }
    if (locked) heldLock = lock;
    Hold("ranked", entry.id);
  }
  pool_->Run([&](RedisConnection& connection) {
    int queued = 0;
    if (answer && !reply.empty()) {
      connection.Append({"PUBLISH", reply, ReportStream::AnswerMessage(FieldOf(entry.fields, "tag"), *answer)});
      ++queued;
    }
    if (!heldLock.empty()) {
      connection.Append({"DEL", heldLock});
      ++queued;
    }
    connection.Append({"XACK", ReportStream::kStreamKey, ReportStream::kGroup, entry.id});
    connection.Append({"XDEL", ReportStream::kStreamKey, entry.id});
    for (queued += 2; queued > 0; --queued) connection.Next();
    return 0;
  });
}

bool VerifierWorker::TakeLock(const std::string& key) {
  // Long enough for any ranking; a worker that dies holding it only delays the copies that long.
  const auto taken = pool_->Run([&](RedisConnection& connection) {
    return connection.Command({"SET", key, settings_.consumer, "NX", "PX", "3000"});
  });
  return !RedisConnection::IsNil(taken.get());
}

void VerifierWorker::Run() {
  auto lastClaim = std::chrono::steady_clock::time_point();
  const auto claimEvery = std::chrono::milliseconds(std::max(50, settings_.claimIdleMs / 2));
  bool groupReady = false;
  bool failing = false;
  while (!stopping_) {
    try {
      if (!groupReady) {
        EnsureGroup(*pool_);
        // Joined at once, so that the group lists this consumer before its first report.
        pool_->Run([&](RedisConnection& connection) {
          return connection.Command(
              {"XGROUP", "CREATECONSUMER", ReportStream::kStreamKey, ReportStream::kGroup, settings_.consumer});
        });
        groupReady = true;
      }
      std::vector<Entry> entries;
      if (std::chrono::steady_clock::now() - lastClaim >= claimEvery) {
        entries = ClaimAbandoned();
        // Cursor at the start again: every abandoned entry has been seen; wait before the next sweep.
        if (claimCursor_ == "0-0") lastClaim = std::chrono::steady_clock::now();
      }
      if (entries.empty()) entries = ReadNew();
      for (const Entry& entry : entries) {
        if (stopping_) break;
        Handle(entry);
      }
      if (failing && log_) log_("Redis answers again");
      failing = false;
    } catch (const RedisReplyError& failure) {
      // The stream or its group went (a flushed Redis): make them again.
      if (failure.HasCode("NOGROUP")) groupReady = false;
      if (!failing && log_) log_(failure.what());
      failing = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } catch (const StoreError& failure) {
      // What was read and not acknowledged stays pending and is claimed again later.
      if (!failing && log_) log_(failure.what());
      failing = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
}

}  // namespace gridfall::server
