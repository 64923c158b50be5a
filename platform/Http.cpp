// The HTTP facility: an id per request, an inbox filled by the transport, delivery on the main thread.
#include "platform/Http.h"

#include <algorithm>

namespace gridfall {

namespace {

constexpr double kShortestTimeout = 0.05;
constexpr double kLongestTimeout = 120;
// The transport keeps the timeout itself; this margin only catches one that does not.
constexpr double kOverrunMargin = 2;

}  // namespace

Http::Http(TransportMaker makeTransport) : makeTransport_(std::move(makeTransport)) {}

Http::~Http() {
  // The transport goes first, so that none of its threads writes into the inbox while it goes.
  transport_.reset();
}

Http::RequestId Http::Send(HttpRequest request, Completion completion) {
  request.timeoutSeconds = std::clamp(request.timeoutSeconds, kShortestTimeout, kLongestTimeout);
  const RequestId id = ++lastId_;
  const auto allowance = std::chrono::duration<double>(request.timeoutSeconds + kOverrunMargin);
  waiting_[id] =
      Waiting{std::move(completion), SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(allowance)};
  if (!transport_ && makeTransport_) transport_ = makeTransport_();
  std::weak_ptr<Inbox> inbox = inbox_;
  auto done = [inbox, id](HttpResponse response) {
    if (auto alive = inbox.lock()) {
      std::lock_guard lock(alive->mutex);
      alive->arrived.emplace_back(id, std::move(response));
    }
  };
  if (transport_) {
    transport_->Start(std::move(request), std::move(done));
  } else {
    done(HttpResponse{false, 0, "", "no network transport"});
  }
  return id;
}

void Http::Cancel(RequestId id) { waiting_.erase(id); }

void Http::DeliverCompletions() {
  if (waiting_.empty()) return;  // answers of cancelled requests can wait; a frame without network costs nothing
  std::vector<std::pair<RequestId, HttpResponse>> arrived;
  {
    std::lock_guard lock(inbox_->mutex);
    arrived.swap(inbox_->arrived);
  }
  for (auto& [id, response] : arrived) {
    const auto found = waiting_.find(id);
    if (found == waiting_.end()) continue;  // cancelled, or already failed as overdue
    Completion completion = std::move(found->second.completion);
    waiting_.erase(found);
    if (completion) completion(response);
  }
  FailOverdue();
}

void Http::FailOverdue() {
  const auto now = SteadyClock::now();
  std::vector<RequestId> overdue;
  for (const auto& [id, waiting] : waiting_) {
    if (waiting.deadline <= now) overdue.push_back(id);
  }
  std::sort(overdue.begin(), overdue.end());
  for (const RequestId id : overdue) {
    const auto found = waiting_.find(id);
    if (found == waiting_.end()) continue;
    Completion completion = std::move(found->second.completion);
    waiting_.erase(found);
    if (completion) completion(HttpResponse{false, 0, "", "timed out"});
  }
}

}  // namespace gridfall
