// The server's half of the report stream: XADD, and one subscriber thread that hands answers to the waiting requests.
#include "server/ReportStream.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>

#include "server/Tokens.h"

namespace gridfall::server {

using nlohmann::json;

namespace {

// Passes score reports to workers over Redis and turns their published answers back into return
// values of blocking calls. `Submit` files a waiter under a fresh tag, adds the stream entry
// through `pool_` and sleeps on the waiter. Meanwhile the `Listen` thread holds a subscribed link
// of its own, where `ReadMessages` matches each answer to its tag and wakes that one request.
// `mutex_` guards the waiters, the tag counter, the two state flags and `context_`. When the link
// drops, the requests still waiting get a 503 and the thread subscribes again.
ApiResponse Unavailable(const std::string& code, const std::string& message) {
  ApiResponse response = ApiResponse::Error(503, code, message);
  response.headers.emplace_back("Retry-After", "1");
  return response;
}

}  // namespace

ReportStream::ReportStream(RedisTarget target, double deadlineSeconds, Log log)
    : pool_(std::move(target)),
      deadlineSeconds_(deadlineSeconds),
      log_(std::move(log)),
      channel_("gridfall:answers:" + Tokens::NewToken().substr(0, 32)) {
  listener_ = std::thread([this] { Listen(); });
  std::unique_lock<std::mutex> lock(mutex_);
  // If three seconds pass without a subscription, construction still succeeds and the thread goes
  // on trying.
  changed_.wait_for(lock, std::chrono::seconds(3), [this] { return listening_; });
}

ReportStream::~ReportStream() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Wakes the listener out of its blocking read; it frees the link itself.
    if (context_) shutdown(context_->fd, SHUT_RDWR);
  }
  // Ends the pause between two attempts in `Listen`, which has no link to shut down at that point.
  changed_.notify_all();
  listener_.join();
}

std::string ReportStream::AnswerMessage(const std::string& tag, const ApiResponse& answer) {
  return json{{"tag", tag}, {"status", answer.status}, {"body", answer.body}}.dump();
}

std::optional<std::pair<std::string, ApiResponse>> ReportStream::ReadAnswerMessage(const std::string& message) {
  try {
    const json parsed = json::parse(message);
    // The body travels as JSON text inside the JSON message, hence the second parse. Headers are
    // not carried over.
    ApiResponse answer =
        ApiResponse::Json(parsed.at("status").get<int>(), json::parse(parsed.at("body").get<std::string>()));
    return std::make_pair(parsed.at("tag").get<std::string>(), std::move(answer));
  } catch (const json::exception&) {
    // A missing field or one of the wrong type ends here too, not just text that is no JSON.
    return std::nullopt;
  }
}

ApiResponse ReportStream::Submit(const ScoreReport& report) {
  const auto waiter = std::make_shared<Waiter>();
  std::string tag;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Redis does not keep published messages for absent subscribers, so a report queued now could
    // lose its answer.
    if (!listening_) throw StoreError("the verifiers' answers cannot be heard: not subscribed to " + channel_);
    // Tags need to be unique only within this object, because `channel_` already tells servers
    // apart.
    tag = std::to_string(++nextTag_);
    waiting_[tag] = waiter;
  }
  // Registered before the entry exists, so that even an answer quicker than XADD's reply is heard.
  try {
    pool_.Run([&](RedisConnection& connection) {
      // "~" lets Redis trim only roughly to the cap, which is cheaper, and "*" lets it choose the
      // entry's id. The `replace` handler keeps `dump` from throwing on text that is not valid
      // UTF-8.
      return connection.Command(
          {"XADD", kStreamKey, "MAXLEN", "~", kMaxLength, "*", "player", report.player, "id", report.reportId, "body",
           report.body.dump(-1, ' ', false, json::error_handler_t::replace), "reply", channel_, "tag", tag});
    });
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.erase(tag);
    throw;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is tested before sleeping, so an answer that came in since the XADD is taken at
  // once.
  waiter->ready.wait_for(lock, std::chrono::duration<double>(deadlineSeconds_),
                         [&] { return waiter->answer.has_value(); });
  waiting_.erase(tag);
  if (waiter->answer) return std::move(*waiter->answer);
  if (log_) log_("no verifier answered report of player " + report.player + " in time");
  return Unavailable("verification_timeout", "no verifier answered in time; send the report again");
}

// Call with `mutex_` held. The entries stay in the map, since each `Submit` erases its own.
void ReportStream::AnswerAll(const ApiResponse& answer) {
  for (auto& [tag, waiter] : waiting_) {
    // An answer that arrived before the link failed is kept, even if its request has not woken
    // yet.
    if (waiter->answer) continue;
    waiter->answer = answer;
    waiter->ready.notify_one();
  }
}

void ReportStream::Listen() {
  const char* password = std::getenv("GRIDFALL_REDIS_PASSWORD");
  bool complained = false;
  while (true) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    redisContext* context = nullptr;
    try {
      // A pooled command first: a primary that has gone makes the pool ask the Sentinels again.
      pool_.Run([](RedisConnection& connection) { return connection.Command({"PING"}); });
      const std::string address = pool_.CurrentAddress();
      const auto colon = address.rfind(':');
      const timeval connectTimeout{2, 0};
      context = redisConnectWithTimeout(address.substr(0, colon).c_str(), std::atoi(address.c_str() + colon + 1),
                                        connectTimeout);
    } catch (const StoreError&) {
    }
    bool subscribed = false;
    if (context && !context->err) {
      // With no read time-out, keep-alive probes are what reveals a peer that vanished without
      // closing the connection.
      redisEnableKeepAlive(context);
      // Answers come whenever they come: the read waits without a time-out, and Stop shuts it down.
      redisSetTimeout(context, timeval{0, 0});
      redisReply* reply = nullptr;
      if (password && *password) {
        reply = static_cast<redisReply*>(redisCommand(context, "AUTH %s", password));
        const bool accepted = reply && reply->type != REDIS_REPLY_ERROR;
        freeReplyObject(reply);
        // After a refused AUTH the reply stays null, which counts as not subscribed and leads to a
        // retry.
        reply = accepted
                    ? static_cast<redisReply*>(redisCommand(context, "SUBSCRIBE %b", channel_.data(), channel_.size()))
                    : nullptr;
      } else {
        reply = static_cast<redisReply*>(redisCommand(context, "SUBSCRIBE %b", channel_.data(), channel_.size()));
      }
      subscribed = reply && reply->type == REDIS_REPLY_ARRAY;
      freeReplyObject(reply);
    }
    if (subscribed) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // The destructor may have run while `context_` was still null and so had nothing to shut
        // down. Without this test the thread would block in a read that nobody ends, and the join
        // would hang.
        if (stopping_) {
          redisFree(context);
          return;
        }
        context_ = context;
        listening_ = true;
      }
      changed_.notify_all();
      if (complained && log_) log_("listening for verifier answers again");
      complained = false;
      ReadMessages(context);
      // Held to the end of this block, so no `Submit` can register between the flag falling and
      // `AnswerAll`. Clearing `context_` before `redisFree` keeps the destructor off a freed link.
      std::lock_guard<std::mutex> lock(mutex_);
      context_ = nullptr;
      listening_ = false;
      AnswerAll(Unavailable("store_unavailable", "the link to the verifiers failed; send the report again"));
    }
    if (context) redisFree(context);
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) return;
    // Logged once per outage, not at every retry.
    if (!complained && log_) log_("cannot listen for verifier answers; retrying");
    complained = true;
    changed_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; });
  }
}

void ReportStream::ReadMessages(redisContext* context) {
  while (true) {
    void* raw = nullptr;
    if (redisGetReply(context, &raw) != REDIS_OK || !raw) return;
    const RedisReply reply(static_cast<redisReply*>(raw));
    // A published message arrives as three elements: "message", the channel and the payload. Other
    // replies are skipped.
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3 ||
        RedisConnection::Text(reply->element[0]) != "message")
      continue;
    auto message = ReadAnswerMessage(RedisConnection::Text(reply->element[2]));
    if (!message) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto waiter = waiting_.find(message->first);
    // A request that gave up has gone from the map; its client sends the report again.
    if (waiter == waiting_.end() || waiter->second->answer) continue;
    waiter->second->answer = std::move(message->second);
    waiter->second->ready.notify_one();
  }
}

}  // namespace gridfall::server
