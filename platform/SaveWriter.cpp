// Replaces record files on threads of their own, in the order they were asked.
#include "platform/SaveWriter.h"

#include <system_error>
#include <utility>

namespace gridfall {

SaveWriter::SaveWriter(Prepare prepare, Commit commit) : prepare_(std::move(prepare)), commit_(std::move(commit)) {}

SaveWriter::~SaveWriter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (preparer_.joinable()) preparer_.join();
  if (committer_.joinable()) committer_.join();
}

// Called with the lock held.
bool SaveWriter::StartThreads() {
  if (preparer_.joinable() && committer_.joinable()) return true;
  try {
    if (!preparer_.joinable()) preparer_ = std::thread([this] { PrepareSaves(); });
    if (!committer_.joinable()) committer_ = std::thread([this] { CommitSaves(); });
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void SaveWriter::Add(std::string path, std::vector<std::uint8_t> bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!StartThreads()) {
    // A host without threads: the save is made here, after any still queued, as if no writer were
    // in between.
    changed_.wait(lock, [this] { return Idle(); });
    lock.unlock();
    if (const std::optional<std::string> temporary = prepare_(path, bytes)) commit_(*temporary, path);
    return;
  }
  // Only a save that no thread has taken is replaced: one being written is left to finish.
  const auto takeOver = [this, &path, &bytes] {
    for (Save& waiting : toPrepare_)
      if (waiting.path == path) {
        waiting.bytes = std::move(bytes);
        ++coalesced_;
        return true;
      }
    return false;
  };
  if (takeOver()) return;
  changed_.wait(lock, [this] { return toPrepare_.size() + toCommit_.size() < kMaxWaiting; });
  if (takeOver()) return;
  toPrepare_.push_back({std::move(path), std::move(bytes), ++queued_});
  lock.unlock();
  changed_.notify_all();
}

std::uint64_t SaveWriter::mark() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return queued_;
}

bool SaveWriter::DoneUpTo(std::uint64_t mark) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return done_ >= mark;
}

std::size_t SaveWriter::coalesced() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return coalesced_;
}

void SaveWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return Idle(); });
}

// Both threads stop only with nothing left for them, so a save asked before the end is never dropped.
void SaveWriter::PrepareSaves() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !toPrepare_.empty(); });
    if (toPrepare_.empty()) return;
    Save save = std::move(toPrepare_.front());
    toPrepare_.pop_front();
    ++busy_;
    lock.unlock();
    const std::optional<std::string> temporary = prepare_(save.path, save.bytes);
    lock.lock();
    --busy_;
    // A failed one goes on too, with nothing to commit, so the saves still finish in their order.
    toCommit_.push_back({temporary, std::move(save.path), save.number});
    changed_.notify_all();
  }
}

void SaveWriter::CommitSaves() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !toCommit_.empty() || (stopping_ && toPrepare_.empty() && busy_ == 0); });
    if (toCommit_.empty()) return;
    Prepared prepared = std::move(toCommit_.front());
    toCommit_.pop_front();
    ++busy_;
    lock.unlock();
    if (prepared.temporaryPath) commit_(*prepared.temporaryPath, prepared.path);
    lock.lock();
    --busy_;
    done_ = prepared.number;
    changed_.notify_all();
  }
}

}  // namespace gridfall
