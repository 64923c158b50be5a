// The save writer: a save that a newer save of its file replaces before it starts is dropped, and
// every other save is made, in order.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/SaveWriter.h"

namespace gridfall {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands in for the disk: records each prepare and commit, and can hold the first prepare until
// released, so the test knows which saves are still waiting.
class FakeDisk {
 public:
  SaveWriter::Prepare Prepare() {
    return [this](const std::string& path, const Bytes& bytes) -> std::optional<std::string> {
      std::unique_lock<std::mutex> lock(mutex_);
      started_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return !held_; });
      prepared_.push_back(path + ":" + std::to_string(bytes.at(0)));
      return prepared_.back();
    };
  }
  SaveWriter::Commit Commit() {
    return [this](const std::string& temporary, const std::string&) {
      const std::lock_guard<std::mutex> lock(mutex_);
      committed_.push_back(temporary);
      return true;
    };
  }
  void WaitUntilStarted() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
  }
  void Release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  std::vector<std::string> committed() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return committed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = true, started_ = false;
  std::vector<std::string> prepared_, committed_;
};

TEST(SaveWriterCoalescing, AWaitingSaveTakesTheNewerBytesOfItsFileAndTheRestKeepTheirOrder) {
  FakeDisk disk;
  SaveWriter writer(disk.Prepare(), disk.Commit());
  writer.Add("a", Bytes{1});
  disk.WaitUntilStarted();  // "a:1" is being written: it is no longer replaceable
  writer.Add("a", Bytes{2});
  writer.Add("b", Bytes{1});
  writer.Add("a", Bytes{3});  // takes the place of "a:2"
  writer.Add("b", Bytes{2});  // and of "b:1"
  writer.Add("a", Bytes{4});
  EXPECT_EQ(writer.coalesced(), 3u);
  disk.Release();
  writer.Finish();
  EXPECT_EQ(disk.committed(), (std::vector<std::string>{"a:1", "a:4", "b:2"}));
}

// A save asked after a wait began is still made by the time a later Finish returns.
TEST(SaveWriterCoalescing, FinishSeesTheLastBytesOfEveryFile) {
  FakeDisk disk;
  disk.Release();
  SaveWriter writer(disk.Prepare(), disk.Commit());
  for (std::uint8_t i = 1; i <= 200; ++i) writer.Add(i % 2 ? "odd" : "even", Bytes{i});
  writer.Finish();
  const std::vector<std::string> committed = disk.committed();
  ASSERT_GE(committed.size(), 2u);
  EXPECT_LE(committed.size(), 200u - writer.coalesced());
  EXPECT_EQ(committed.size() + writer.coalesced(), 200u);
  // Each file's saves land in the order asked, ending with its last.
  int lastOdd = 0, lastEven = 0;
  for (const std::string& save : committed) {
    const int value = std::stoi(save.substr(save.find(':') + 1));
    int& last = save.rfind("odd", 0) == 0 ? lastOdd : lastEven;
    EXPECT_GT(value, last) << save;
    last = value;
  }
  EXPECT_EQ(lastOdd, 199);
  EXPECT_EQ(lastEven, 200);
}

// The mark a game over polls: not done while any save asked before it is still on its way, done
// once they all are, a failed one included (its old file is kept, and nothing more will come of it).
TEST(SaveWriterMark, IsDoneOnlyOnceEverySaveBeforeItIsMadeOrHasFailed) {
  std::mutex mutex;
  std::condition_variable changed;
  bool holdCommits = true;
  const auto prepare = [](const std::string& path, const Bytes&) -> std::optional<std::string> {
    if (path == "broken") return std::nullopt;
    return path;
  };
  const auto commit = [&](const std::string&, const std::string&) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return !holdCommits; });
    return true;
  };
  SaveWriter writer(prepare, commit);
  EXPECT_TRUE(writer.DoneUpTo(writer.mark()));  // nothing asked yet
  writer.Add("a", Bytes{1});
  writer.Add("broken", Bytes{1});
  const std::uint64_t discard = writer.mark();
  writer.Add("b", Bytes{1});
  EXPECT_GT(writer.mark(), discard);
  EXPECT_FALSE(writer.DoneUpTo(discard));  // "a" is held in its commit, and the failed one waits behind it
  {
    const std::lock_guard<std::mutex> lock(mutex);
    holdCommits = false;
  }
  changed.notify_all();
  writer.Finish();
  EXPECT_TRUE(writer.DoneUpTo(discard));
  EXPECT_TRUE(writer.DoneUpTo(writer.mark()));
}

}  // namespace
}  // namespace gridfall
