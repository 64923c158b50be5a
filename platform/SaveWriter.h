// Replaces record files on threads of their own, in the order they were asked, so a save costs the
// game no wait for the disk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gridfall {

// Each replace has two steps: `prepare` writes the bytes to a temporary file and syncs it (its name,
// or none when that failed and nothing is left behind), `commit` renames it over the target and
// syncs the directory. One thread prepares the next save while another commits the one before, so
// their syncs overlap; commits stay in the order asked, and every save gets both steps in full. A
// save still waiting to start takes the bytes of a newer save of the same file instead of queueing
// it: the file then skips a state nobody would ever read, and still only ever holds a whole one.
class SaveWriter {
 public:
  using Prepare =
      std::function<std::optional<std::string>(const std::string& path, const std::vector<std::uint8_t>& bytes)>;
  using Commit = std::function<bool(const std::string& temporaryPath, const std::string& path)>;
  SaveWriter(Prepare prepare, Commit commit);
  // Writes every save still queued before the threads end.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues one replace, first waiting while kMaxWaiting saves are still waiting for the disk (a bot
  // that saves faster than the disk writes then runs at the disk's pace, in bounded memory); a save
  // of the same file that has not started yet takes these bytes instead. Where no thread can be
  // started, it is done at once. A replace that fails leaves the old file as it was, as one made in
  // the frame would.
  void Add(std::string path, std::vector<std::uint8_t> bytes);
  // Returns once every replace queued before the call is done.
  void Finish();
  // A mark of the replaces queued so far, and whether every one of them is done (on the disk, or
  // failed with the old file kept): a frame can poll for its save instead of waiting for it.
  std::uint64_t mark() const;
  bool DoneUpTo(std::uint64_t mark) const;
  // How many saves were taken over by a newer one before they started.
  std::size_t coalesced() const;

 private:
  static constexpr std::size_t kMaxWaiting = 16;
  // Saves are numbered as they are queued and finish in that order (a failed one too), so one
  // number says how far the writer has come.
  struct Save {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::uint64_t number = 0;
  };
  struct Prepared {
    std::optional<std::string> temporaryPath;  // none: the prepare failed, there is nothing to commit
    std::string path;
    std::uint64_t number = 0;
  };
  bool StartThreads();
  void PrepareSaves();
  void CommitSaves();
  bool Idle() const { return toPrepare_.empty() && toCommit_.empty() && busy_ == 0; }

  Prepare prepare_;
  Commit commit_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Save> toPrepare_;
  std::deque<Prepared> toCommit_;
  int busy_ = 0;  // saves taken off a queue and not yet handed on or done
  std::size_t coalesced_ = 0;
  std::uint64_t queued_ = 0;  // the number of the newest save
  std::uint64_t done_ = 0;    // every save up to this number is done
  bool stopping_ = false;
  std::thread preparer_, committer_;
};

}  // namespace gridfall
