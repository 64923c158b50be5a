// The one pause screen over each game, through the driver: home keeps the game to come back to, and
// restart starts the game behind the screen afresh. The screen knows no game, so each case is the
// same clicks over a different game.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/MenuScripts.h"

namespace gridfall::testing {
namespace {

struct PausedGame {
  const char* scene;
  const char* play;      // from a fresh start to a game worth keeping
  const char* position;  // the dump field that tells one game from another
  const char* score;     // the dump field of the points
};

const PausedGame kGames[] = {
    {"GameScene", "seconds 0.7\nplace 0 0 0\nseconds 0.5\n", "board", "pointsScored"},
    {"MainTumbleGame", "seconds 4.5\npress left\nrelease left\n", "piece", "score"},
};

const char* kPause = "click ButtonPause\nseconds 0.6\ndump\n";

TEST(PauseScreen, HomeKeepsEachGameForTheNextVisit) {
  for (const PausedGame& game : kGames) {
    SCOPED_TRACE(game.scene);
    DataDirectory data;
    const std::string scene = std::string("scene ") + game.scene + "\n";
    const auto result = RunDriver(
        scene + game.play + kPause + "click ButtonHome\nseconds 0.6\ndump\n" + scene + "frames 2\ndump\n", data, 4);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.dumps.size(), 3u);
    EXPECT_EQ(ScreenNames(result.dumps[0]), Names{"CanvasPause"});
    EXPECT_EQ(result.dumps[1]["scene"], "MainMenuScene");
    EXPECT_EQ(result.dumps[2]["scene"], game.scene);
    ASSERT_FALSE(result.dumps[0][game.position].is_null());
    EXPECT_EQ(result.dumps[2][game.position], result.dumps[0][game.position]);
    EXPECT_EQ(result.dumps[2][game.score], result.dumps[0][game.score]);
  }
}

TEST(PauseScreen, RestartStartsTheGameBehindItAfreshAndForgetsItsSave) {
  for (const PausedGame& game : kGames) {
    SCOPED_TRACE(game.scene);
    DataDirectory data;
    const std::string scene = std::string("scene ") + game.scene + "\n";
    const auto result = RunDriver(scene + game.play + kPause + "click ButtonRestart\nseconds 0.6\ndump\n" +
                                      "scene MainMenuScene\nframes 2\n" + scene + "frames 2\ndump\n",
                                  data, 4);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.dumps.size(), 3u);
    EXPECT_EQ(result.dumps[1]["scene"], game.scene);
    EXPECT_TRUE(ScreenNames(result.dumps[1]).empty());
    EXPECT_EQ(result.dumps[1][game.score], 0);
    EXPECT_EQ(result.dumps[2][game.score], 0);
  }
  // The grid game restarts in place: an empty board, in play at once.
  DataDirectory data;
  const auto grid = RunDriver(
      std::string("scene GameScene\n") + kGames[0].play + kPause + "click ButtonRestart\nframes 2\ndump\n", data);
  ASSERT_EQ(grid.exitCode, 0) << grid.errors;
  EXPECT_EQ(grid.dumps.back()["gameState"], "Playing");
  for (const auto& row : grid.dumps.back()["board"]) EXPECT_EQ(row, "..........");
}

}  // namespace
}  // namespace gridfall::testing
