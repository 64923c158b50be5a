// The daily challenge's offline seed: every device must compute the same deal for a day.
#include <gtest/gtest.h>

#include "grid/core/DailySeed.h"

namespace gridfall {

// The values are fixed forever: a client and a server built apart must agree on them, and a
// change would refuse every offline daily game still waiting in a report queue.
TEST(DailySeed, OfflineSeedOfADayIsFixed) {
  struct Case {
    const char* date;
    std::uint64_t seed;
  };
  for (const Case& c : {Case{"2026-12-25", 5915294132633919313ull}, Case{"2027-01-01", 11858575804327262828ull}})
    EXPECT_EQ(DailySeed::Offline(c.date), c.seed) << c.date;
}

TEST(DailySeed, NeighbouringDaysDealApart) {
  EXPECT_NE(DailySeed::Offline("2026-12-25"), DailySeed::Offline("2026-12-26"));
}

}  // namespace gridfall
