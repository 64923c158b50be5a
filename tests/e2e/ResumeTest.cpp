// Saved games across runs: an unfinished game comes back in its own mode and only there.
#include <gtest/gtest.h>

#include "tests/e2e/DriverRun.h"

namespace gridfall::testing {
namespace {

// The saved part of a game; where the tray pieces stand on the screen is not saved.
nlohmann::json Game(const nlohmann::json& dump) {
  nlohmann::json pieces = nlohmann::json::array();
  for (const auto& piece : dump["tray"]) pieces.push_back({{"color", piece["color"]}, {"rows", piece["rows"]}});
  return {{"board", dump["board"]}, {"tray", pieces}, {"pointsScored", dump["pointsScored"]}};
}

TEST(Resume, AnUnfinishedGameComesBackInTheNextRun) {
  DataDirectory data;
  const auto first = RunDriver("mode Classic\nscene GameScene\nplace 0 0 0\nplace 0 5 5\ndump\n", data, 3);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // Another seed: the resumed board and tray are the saved ones, not a new deal.
  const auto second = RunDriver("mode Classic\nscene GameScene\nframes 40\ndump\n", data, 11);
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(Game(second.dumps[0]), Game(first.dumps[0]));
}

TEST(Resume, PlayingOneModeLeavesTheOthersSavedGames) {
  DataDirectory data;
  const auto classic = RunDriver("mode Classic\nscene GameScene\nplace 0 0 0\ndump\n", data, 3);
  const auto hard = RunDriver("mode Hard\nscene GameScene\nframes 40\ndump\nplace 0 4 4\ndump\n", data, 4);
  ASSERT_EQ(hard.exitCode, 0) << hard.errors;
  EXPECT_EQ(hard.dumps[0]["pointsScored"], 0);  // Hard had no saved game
  EXPECT_EQ(hard.dumps[0]["tray"].size(), 3u);
  EXPECT_EQ(hard.dumps[1]["tray"].size(), 3u);  // Hard tops its tray up after every placement

  const auto backToClassic = RunDriver("mode Classic\nscene GameScene\nframes 40\ndump\n", data, 5);
  EXPECT_EQ(Game(backToClassic.dumps[0]), Game(classic.dumps[0]));
  const auto backToHard = RunDriver("mode Hard\nscene GameScene\nframes 40\ndump\n", data, 6);
  EXPECT_EQ(Game(backToHard.dumps[0]), Game(hard.dumps[1]));
}

}  // namespace
}  // namespace gridfall::testing
