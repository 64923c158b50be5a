// Replaces record files on a thread of its own, in the order they were asked.
#include "platform/SaveWriter.h"

#include <system_error>

namespace gridfall {

SaveWriter::SaveWriter(Replace replace) : replace_(std::move(replace)) {}

SaveWriter::~SaveWriter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::Add(std::string path, std::vector<std::uint8_t> bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
      // A host without threads: the save is made here, as if no writer were in between.
      lock.unlock();
      if (!replace_(path, bytes)) {
        const std::lock_guard<std::mutex> relock(mutex_);
        ++failures_;
      }
      return;
    }
  }
  queue_.emplace_back(std::move(path), std::move(bytes));
  lock.unlock();
  changed_.notify_all();
}

void SaveWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

int SaveWriter::failures() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

// Stops only with the queue empty, so a save asked before the end is never dropped.
void SaveWriter::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    auto [path, bytes] = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    lock.unlock();
    const bool replaced = replace_(path, bytes);
    lock.lock();
    writing_ = false;
    if (!replaced) ++failures_;
    changed_.notify_all();
  }
}

}  // namespace gridfall
