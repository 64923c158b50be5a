// The threads that answer API requests away from the HTTP event loops, so that a slow store call or a
// long replay check holds one worker and never a loop with other connections waiting on it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gridfall::server {

class AnswerWorkers {
 public:
  explicit AnswerWorkers(int threads);
  ~AnswerWorkers();
  AnswerWorkers(const AnswerWorkers&) = delete;
  AnswerWorkers& operator=(const AnswerWorkers&) = delete;

  // Runs `job` on a worker; once Stop has begun, on the caller's thread, so no job is ever dropped.
  void Post(std::function<void()> job);
  // Runs every job already posted, then ends the threads.
  void Stop();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace gridfall::server
