// Replaces record files on a thread of its own, in the order they were asked, so a save costs the
// game no wait for the disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gridfall {

class SaveWriter {
 public:
  // The replace each queued save gets, run in full: the writer adds no steps and skips none.
  using Replace = std::function<bool(const std::string& path, const std::vector<std::uint8_t>& bytes)>;
  explicit SaveWriter(Replace replace);
  // Writes every save still queued before the thread ends.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues one replace. Where no thread can be started, it is done at once instead.
  void Add(std::string path, std::vector<std::uint8_t> bytes);
  // Returns once every replace queued before the call is done.
  void Finish();
  // How many queued replaces failed (each left the old file as it was).
  int failures() const;

 private:
  void Work();

  Replace replace_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::vector<std::uint8_t>>> queue_;
  bool writing_ = false;
  bool stopping_ = false;
  int failures_ = 0;
  std::thread thread_;
};

}  // namespace gridfall
