// The report queue's file: reports survive a restart in order, a game queues once, damage loses only itself.
#include "services/ReportQueue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/ScratchDirectory.h"

namespace gridfall {
namespace {

// The inner block ends the first queue's life, so what the second one reads can come only from the
// file.
TEST(ReportQueue, KeepsItsReportsInOrderAcrossARestartAndQueuesAGameOnce) {
  ScratchDirectory scratch("report-queue");
  const std::string path = (scratch.path() / ReportQueue::fileName).string();
  // The id is derived from the replay text, so the same game gets the same id on each report.
  const ReportQueue::Report first{ReportQueue::IdOf("AQID"), "classic", 730, "AQID"};
  const ReportQueue::Report second{ReportQueue::IdOf("BAUG"), "hard", 90, "BAUG"};
  {
    ReportQueue queue(path);
    EXPECT_TRUE(queue.Empty());
    ASSERT_TRUE(queue.Add(first));
    ASSERT_TRUE(queue.Add(second));
    // Adding a queued game again succeeds without a second entry: the list read back below is
    // still first, second.
    ASSERT_TRUE(queue.Add(first)) << "the same game again";
  }
  ReportQueue restarted(path);
  EXPECT_EQ(restarted.Reports(), (std::vector<ReportQueue::Report>{first, second}));
  ASSERT_TRUE(restarted.PopFront());
  // A third queue reads the file while `restarted` is still alive, so PopFront must have written
  // the change at once.
  EXPECT_EQ(ReportQueue(path).Reports(), (std::vector<ReportQueue::Report>{second}));

  EXPECT_EQ(ReportQueue::IdOf("AQID"), ReportQueue::IdOf("AQID"));
  EXPECT_NE(ReportQueue::IdOf("AQID"), ReportQueue::IdOf("AQIE"));
  EXPECT_EQ(ReportQueue::IdOf("AQID").size(), 32u);
}

TEST(ReportQueue, ADamagedFileOrEntryReadsAsNothing) {
  ScratchDirectory scratch("report-queue");
  const std::string path = (scratch.path() / ReportQueue::fileName).string();
  // Text that is cut off or is no array yields nothing. In the last case the number and the entry
  // with a text score are skipped, and the one sound entry remains.
  const std::pair<const char*, std::size_t> cases[] = {
      {"[{\"id\":\"a\",\"board\":\"classic\",\"sc", 0},
      {"{\"id\":\"a\"}", 0},
      {"[7,{\"id\":\"a\",\"board\":\"classic\",\"score\":\"9\",\"replay\":\"x\"},"
       "{\"id\":\"b\",\"board\":\"bomb\",\"score\":9,\"replay\":\"x\"}]",
       1},
  };
  for (const auto& [text, kept] : cases) {
    SCOPED_TRACE(text);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // queue opens the file.
    std::ofstream(path, std::ios::trunc) << text;
    EXPECT_EQ(ReportQueue(path).Reports().size(), kept);
  }
}

}  // namespace
}  // namespace gridfall
