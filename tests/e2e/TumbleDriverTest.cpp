// The falling-block game played through the driver: the countdown, two buttons held by two
// fingers, the keys, pausing during the countdown, the game standing still in the background, background
// save and resume, game over across runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/DriverRun.h"

namespace gridfall::testing {
namespace {

using nlohmann::json;

// Each cell is a [row, column] pair, so index 1 is the column. The start value 99 lies beyond the
// ten columns and comes back unchanged if the piece has no cells.
int LeftmostColumn(const json& dump) {
  int leftmost = 99;
  for (const auto& cell : dump["piece"]["cells"]) leftmost = std::min(leftmost, cell[1].get<int>());
  return leftmost;
}

// Rows count downward from 0 at the top, so a falling piece makes this number grow.
int TopRow(const json& dump) {
  int top = 99;
  for (const auto& cell : dump["piece"]["cells"]) top = std::min(top, cell[0].get<int>());
  return top;
}

TEST(TumbleDriver, TheCountdownShowsOneTwoThreeAndThenThePieceFalls) {
  DataDirectory data;
  // The waits add up to 1.3, 2.6, 3.85 and 4.35 seconds. The last two dumps bracket the end of the
  // countdown, and the final one comes early enough that the piece has made a single step at 0.4
  // seconds a row.
  const auto run = RunDriver(
      "scene MainTumbleGame\ndump\nseconds 1.3\ndump\nseconds 1.3\ndump\nseconds 1.25\ndump\nseconds 0.5\ndump\n", data,
      4);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The lines below index all five dumps, so a short run has to stop here.
  ASSERT_EQ(run.dumps.size(), 5u);
  EXPECT_EQ(run.dumps[0]["scene"], "MainTumbleGame");
  EXPECT_EQ(run.dumps[0]["well"].size(), 21u);
  EXPECT_EQ(run.dumps[0]["message"], "1");
  EXPECT_EQ(run.dumps[1]["message"], "2");
  EXPECT_EQ(run.dumps[2]["message"], "3");
  EXPECT_EQ(run.dumps[3]["isPaused"], true);
  // The piece is already in the well during the countdown but must not move until play begins.
  EXPECT_EQ(run.dumps[3]["piece"], run.dumps[0]["piece"]);
  EXPECT_EQ(run.dumps[4]["isPaused"], false);
  // The message becomes JSON null once the countdown is over, not an empty string.
  EXPECT_EQ(run.dumps[4]["message"], nullptr);
  EXPECT_EQ(TopRow(run.dumps[4]), TopRow(run.dumps[0]) + 1);
  EXPECT_FLOAT_EQ(run.dumps[4]["interval"].get<float>(), 0.4f);
}

TEST(TumbleDriver, BothSideButtonsHeldStopTheRepeatUntilOneIsReleased) {
  DataDirectory data;
  // The buttons go down only after four seconds, when the countdown is over. Forty frames with
  // both held leave ample time for a repeat to show, were one running.
  const auto run = RunDriver(
      "scene MainTumbleGame\nseconds 4\ndump\npress left\npress right\nframes 40\ndump\n"
      "release right\nframes 20\ndump\nrelease left\npress turbo\ndump\nrelease turbo\ndump\n",
      data, 4);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const int start = LeftmostColumn(run.dumps[0]);
  // The next check expects two moves to the left. A piece starting at column 1 would meet the wall
  // after one of them and fail for the wrong reason.
  ASSERT_GE(start, 2);
  // The press and its one timed move; no repeat while both are held.
  EXPECT_EQ(LeftmostColumn(run.dumps[1]), start - 2);
  EXPECT_EQ(LeftmostColumn(run.dumps[2]), 0);  // then the left repeat runs to the wall
  // Turbo divides the fall interval by four, 0.4 to 0.1, and the release must bring the full
  // interval back.
  EXPECT_FLOAT_EQ(run.dumps[3]["interval"].get<float>(), 0.1f);
  EXPECT_FLOAT_EQ(run.dumps[4]["interval"].get<float>(), 0.4f);
  const auto& sounds = run.dumps[1]["sounds"];
  // The piece crossed two columns but only one sound is expected: the press makes it, the timed
  // move is silent.
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const json& s) { return s["clip"] == "fingerMove"; }), 1);
}

TEST(TumbleDriver, PausedDuringTheCountdownTheGameStaysPausedBehindTheScreen) {
  DataDirectory data;
  // This run only finds out where the pause button lies, so that the second run can touch it at
  // real screen coordinates.
  const auto first = RunDriver("scene MainTumbleGame\ndump\n", data, 4);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const json pause = first.dumps[0]["buttons"]["ButtonPause"];
  const std::string x = std::to_string(pause["x"].get<int>()), y = std::to_string(pause["y"].get<int>());
  // The touch lands one second in, while the countdown still runs. The five seconds that follow
  // outlast the rest of it, so a countdown that unpaused the game behind the pause screen would
  // show up as a moved piece.
  const auto run = RunDriver("scene MainTumbleGame\nseconds 1\ntouch began " + x + " " + y + " 5\ntouch ended " + x +
                                 " " + y + " 5\ndump\nseconds 5\ndump\n",
                             data, 4);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.dumps[0]["pauseScreen"], true);
  EXPECT_EQ(run.dumps[1]["isPaused"], true);
  EXPECT_EQ(run.dumps[1]["piece"], run.dumps[0]["piece"]);
}

TEST(TumbleDriver, AGameSentToTheBackgroundResumesInTheNextRun) {
  DataDirectory data;
  // The left press shifts the piece off its starting column, so a new piece at the usual place
  // could not pass for the restored one.
  const auto first =
      RunDriver("scene MainTumbleGame\nseconds 4.5\npress left\nrelease left\nbackground\ndump\n", data, 4);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // Another seed: the well, the pieces and the place come from the saved game.
  const auto second = RunDriver("scene MainTumbleGame\ndump\n", data, 9);
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  const json& before = first.dumps[0];
  const json& after = second.dumps[0];
  EXPECT_EQ(after["well"], before["well"]);
  EXPECT_EQ(after["piece"], before["piece"]);  // not turned before the save, so the same cells
  EXPECT_EQ(after["next"], before["next"]);
  EXPECT_EQ(after["isPaused"], true);  // a resumed game counts down too
}

TEST(TumbleDriver, TheGameOverRemovesTheSaveAndKeepsAHigherBestScore) {
  DataDirectory data;
  // The best score is planted before the first run, in the same directory that both runs use. A
  // finished game that scores less than 77 must leave it alone.
  ASSERT_TRUE(WriteRecordFile(data.file("savedGames.gd"), {{"GameData",
                                                            {{"isRated", false},
                                                             {"isAdvertising", true},
                                                             {"bestScored", 0},
                                                             {"bestScoredBomb", 0},
                                                             {"bestScoredHard", 0},
                                                             {"bestScoredTumble", 77},
                                                             {"numMagicHat", 3},
                                                             {"isDayMode", false},
                                                             {"currentSkinIndex", 0},
                                                             {"isSoundOff", false},
                                                             {"isMusicOff", false}}}}));
  // Held turbo stacks the pieces in the middle up to the top.
  const auto first = RunDriver("scene MainTumbleGame\nseconds 4\npress turbo\nseconds 40\ndump\nquit\n", data, 4);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_EQ(first.dumps[0]["gameOver"], true);
  EXPECT_EQ(first.dumps[0]["gameOverScreen"], true);
  EXPECT_EQ(first.dumps[0]["bestScore"], 77);
  // The seed and directory are the same as before. A save left behind by the finished game would
  // bring back its stacked well here.
  const auto second = RunDriver("scene MainTumbleGame\ndump\n", data, 4);
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(second.dumps[0]["score"], 0);
  EXPECT_EQ(second.dumps[0]["bestScore"], 77);
  // Ten dots are one row with all ten columns empty.
  for (const auto& row : second.dumps[0]["well"]) EXPECT_EQ(row, "..........");
}

TEST(TumbleDriver, TheArrowAndSpaceKeysPlayTheGame) {
  DataDirectory data;
  const auto run = RunDriver(
      "scene MainTumbleGame\nseconds 4\ndump\nkey left\nframes 2\ndump\nkey up\ndump\n"
      "key space\ndump\n",
      data, 4);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.dumps.size(), 4u);
  EXPECT_EQ(LeftmostColumn(run.dumps[1]), LeftmostColumn(run.dumps[0]) - 1);
  EXPECT_NE(run.dumps[2]["piece"]["cells"], run.dumps[1]["piece"]["cells"]);  // turned
  // The lowest cell has the largest row number. The well has rows 0 to 20, so a piece on the floor
  // gives 20.
  int lowest = 0;
  for (const auto& cell : run.dumps[3]["piece"]["cells"]) lowest = std::max(lowest, cell[0].get<int>());
  EXPECT_EQ(lowest, 20);  // dropped to the floor of the empty well
}

TEST(TumbleDriver, TheGameStandsStillInTheBackgroundAndGoesOnWhenItComesBack) {
  DataDirectory data;
  // Five seconds at 0.4 seconds a row would be about twelve steps, so a game still running in the
  // background could not go unnoticed.
  const auto run = RunDriver(
      "scene MainTumbleGame\nseconds 4.5\ndump\nbackground\nseconds 5\ndump\nforeground\ndump\n"
      "seconds 1\ndump\n",
      data, 4);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.dumps.size(), 4u);
  const json &before = run.dumps[0], &away = run.dumps[1], &back = run.dumps[2], &later = run.dumps[3];
  // Without this, a countdown still running would also keep the piece still and the test would
  // prove nothing.
  ASSERT_EQ(before["isPaused"], false);
  for (const char* field : {"piece", "well", "score", "interval"}) {
    EXPECT_EQ(away[field], before[field]) << field;
    // This dump directly follows the return, so steps owed for the time away would already show in
    // it.
    EXPECT_EQ(back[field], before[field]) << field;  // the time away counts for nothing
  }
  EXPECT_EQ(back["isPaused"], false);  // no pause screen: play goes straight on
  EXPECT_GT(TopRow(later), TopRow(before));
}

}  // namespace
}  // namespace gridfall::testing
