// Score reports handed to the verifier workers through a Redis stream, each request waiting for its answer.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/ApiResponse.h"
#include "server/RedisPool.h"
#include "server/ReportRanker.h"

struct redisContext;

namespace gridfall::server {

// The stream "gridfall:reports" holds one entry per report: "player", "id" (the client's, or ""),
// "body" (the report's JSON), "reply" (the channel of the server that waits) and "tag" (which of its
// requests). The workers of the consumer group "gridfall-verifiers" rank it and publish the answer
// on "reply"; each server listens on its own channel with one connection for all of its requests,
// so a thousand waiting reports cost one connection and a map entry each, not a connection each.
class ReportStream {
 public:
  using Log = std::function<void(const std::string&)>;

  static constexpr const char* kStreamKey = "gridfall:reports";
  static constexpr const char* kGroup = "gridfall-verifiers";
  // Workers delete what they acknowledge; the cap only bounds a stream no worker reads. An entry
  // trimmed unread was never answered, so its client was told to try again.
  static constexpr const char* kMaxLength = "1000000";

  // Starts listening at once and waits a moment for the subscription, so that the first requests
  // find it; until it stands, reports answer 503.
  ReportStream(RedisTarget target, double deadlineSeconds, Log log);
  ~ReportStream();
  ReportStream(const ReportStream&) = delete;
  ReportStream& operator=(const ReportStream&) = delete;

  // Adds the report to the stream and waits for a worker's answer. After the deadline the client
  // gets 503 and sends it again; its id makes the second one count once. Store failures throw.
  ApiResponse Submit(const ScoreReport& report);

  // What a worker publishes and a server reads back: the tag of the request and its whole answer.
  static std::string AnswerMessage(const std::string& tag, const ApiResponse& answer);
  static std::optional<std::pair<std::string, ApiResponse>> ReadAnswerMessage(const std::string& message);

 private:
  struct Waiter {
    std::condition_variable ready;
    std::optional<ApiResponse> answer;
  };

  void Listen();
  // Reads messages until the link fails or Stop shuts it down.
  void ReadMessages(redisContext* context);
  // Answers every waiting request with `answer`: their answers went with a link that failed.
  void AnswerAll(const ApiResponse& answer);

  RedisPool pool_;
  double deadlineSeconds_;
  Log log_;
  std::string channel_;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool listening_ = false;
  redisContext* context_ = nullptr;  // the listening link, for Stop to shut down
  unsigned long nextTag_ = 0;
  std::map<std::string, std::shared_ptr<Waiter>> waiting_;
  std::thread listener_;
};

}  // namespace gridfall::server
