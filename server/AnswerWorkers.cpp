// A fixed pool of threads taking jobs in the order they came.
#include "server/AnswerWorkers.h"

#include <algorithm>

namespace gridfall::server {

AnswerWorkers::AnswerWorkers(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

AnswerWorkers::~AnswerWorkers() { Stop(); }

void AnswerWorkers::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      posted_.notify_one();
      return;
    }
  }
  job();
}

void AnswerWorkers::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    posted_.notify_all();
  }
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void AnswerWorkers::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    posted_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to run
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace gridfall::server
