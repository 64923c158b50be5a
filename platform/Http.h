// The engine's HTTP facility: requests run off the main thread, completions arrive on it once a frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/HttpRequest.h"
#include "platform/HttpTransport.h"

namespace gridfall {

// Send() returns at once. Each completion runs exactly once, on the main thread, inside
// DeliverCompletions(), which the engine calls at one fixed point of every frame (see Engine.h); a
// completion never runs inside Send(). A request that gets no answer (no network, a refused
// connection, its timeout) completes with `answered` false: nothing waits for ever. A completion may
// send new requests; they complete in a later frame at the earliest.
class Http {
 public:
  using Completion = std::function<void(const HttpResponse&)>;
  using RequestId = std::uint64_t;
  using TransportMaker = std::function<std::unique_ptr<HttpTransport>()>;

  // The transport is made at the first request, so engines that never send start no thread.
  explicit Http(TransportMaker makeTransport = MakeHttpTransport);
  ~Http();  // drops the completions still owed, without running them
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  RequestId Send(HttpRequest request, Completion completion);
  // The completion of `id` will not run (for an owner that goes away first). The request itself may
  // still reach the server.
  void Cancel(RequestId id);
  // Runs the completions that arrived since the last call, in arrival order, and fails the requests
  // whose transport let them overrun their timeout.
  void DeliverCompletions();
  std::size_t pending() const { return waiting_.size(); }

 private:
  using SteadyClock = std::chrono::steady_clock;
  struct Waiting {
    Completion completion;
    SteadyClock::time_point deadline;
  };
  // Where the transport's threads leave answers; shared so that a late answer after the facility is
  // gone lands nowhere harmful.
  struct Inbox {
    std::mutex mutex;
    std::vector<std::pair<RequestId, HttpResponse>> arrived;
  };
  void FailOverdue();

  TransportMaker makeTransport_;
  std::unique_ptr<HttpTransport> transport_;
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  std::unordered_map<RequestId, Waiting> waiting_;
  RequestId lastId_ = 0;
};

}  // namespace gridfall
