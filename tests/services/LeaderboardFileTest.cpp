// The browser's local leaderboard file: best first, the latest first, the oldest dropped, a damaged file kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/LocalLeaderboard.h"
#include "tests/ScratchDirectory.h"

namespace gridfall {
namespace {

// Drives LocalLeaderboard directly on a scratch path, with no engine or services around it. Games
// are added and read back by score, by recency and by rank, and the file is also written by hand
// to give it damaged or older content. A failed read has no value, while a board without games
// gives an empty list.
TEST(LeaderboardFile, OrdersLikeTheDatabaseAndNeverWritesOverADamagedFile) {
  ScratchDirectory scratch("gridfall-leaderboard-file");
  const std::string path = (scratch.path() / "leaderboards.db").string();
  LocalLeaderboard leaderboard(path);
  // These become games 1 to 4, so the best three are 2 and 4 with 730 each, then 1 with 120.
  for (std::int64_t score : {120, 730, 45, 730}) ASSERT_TRUE(leaderboard.AddGame("hard", score));
  EXPECT_FALSE(leaderboard.AddGame("falling", 5));
  const auto best = leaderboard.Best("hard", 3);
  ASSERT_TRUE(best);
  ASSERT_EQ(best->size(), 3u);
  EXPECT_EQ((*best)[0].number, 2) << "the earlier of two equal scores first";
  EXPECT_EQ((*best)[1].number, 4);
  EXPECT_EQ((*best)[2].score, 120);
  EXPECT_EQ(leaderboard.Recent("hard", 1)->front().score, 730);
  EXPECT_TRUE(leaderboard.Best("classic", 10)->empty());

  // Fills the board to 1000 games; the next one is numbered 1001, so numbers run per board and are
  // not reused when the oldest game is dropped.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(leaderboard.AddGame("bomb", i));
  ASSERT_TRUE(leaderboard.AddGame("bomb", 5000));
  EXPECT_EQ(leaderboard.Recent("bomb", 2000)->size(), 1000u) << "the oldest game is dropped";
  EXPECT_EQ(leaderboard.Best("bomb", 1)->front().number, 1001);

  const std::string damaged = "{\"hard\": [[1, 5]";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call. The same object is used on, which means it must notice the damage in the file and
  // not answer from memory.
  std::ofstream(path) << damaged;
  EXPECT_FALSE(leaderboard.AddGame("hard", 10));
  EXPECT_FALSE(leaderboard.Best("hard", 10));
  std::ifstream kept(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged) << "the damaged file stays as it was";
}

TEST(LeaderboardFile, KeepsEachGamesReplayBesideGamesKeptWithout) {
  ScratchDirectory scratch("gridfall-leaderboard-file");
  const std::string path = (scratch.path() / "leaderboards.db").string();
  // A game stored as number and score alone, without a replay; it must load and give an empty one.
  std::ofstream(path) << R"({"bomb": [[1, 300]]})";
  LocalLeaderboard leaderboard(path);
  ASSERT_TRUE(leaderboard.AddGame("bomb", 500, "AQIDBA=="));
  ASSERT_TRUE(leaderboard.AddGame("bomb", 100));
  EXPECT_EQ(leaderboard.Ranked("bomb", 1)->replay, "AQIDBA==");
  EXPECT_EQ(leaderboard.Ranked("bomb", 2)->score, 300);
  EXPECT_EQ(leaderboard.Ranked("bomb", 2)->replay, "");
  // Ranks start at 1 and the board holds 500, 300 and 100, so rank 4 has no game.
  EXPECT_FALSE(leaderboard.Ranked("bomb", 4));
  LocalLeaderboard reopened(path);
  EXPECT_EQ(reopened.Ranked("bomb", 1)->replay, "AQIDBA==") << "the replay is in the file";
}

}  // namespace
}  // namespace gridfall
