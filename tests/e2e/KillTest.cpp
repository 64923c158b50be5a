// A kill at any moment after the player has seen a game end never brings that game back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/DriverSession.h"
#include "tests/e2e/MenuScripts.h"

namespace gridfall::testing {
namespace {

// The kill lands at once or a few milliseconds after the dump that shows the game over: the span in
// which a save still on its way to the disk would be lost. GRIDFALL_KILL_TRIALS asks for more trials
// (a long run for the figure; the suite keeps a few).
int Trials() {
  const char* asked = std::getenv("GRIDFALL_KILL_TRIALS");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 6;
}

std::chrono::microseconds KillDelay(int trial) {
  std::mt19937 draw(static_cast<unsigned>(trial));
  return std::chrono::microseconds(trial == 0 ? 0 : std::uniform_int_distribution<int>(0, 12000)(draw));
}

// The figure of a long run: how many of the trials brought the ended game back.
void PrintTally(const char* game, int back, int trials) {
  std::printf("%s: %d of %d ended games came back after a kill 0-12 ms past the game over\n", game, back, trials);
}

TEST(KilledAfterTheGameOver, TheEndedGridGameDoesNotComeBack) {
  int back = 0;
  const int trials = Trials();
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(trial);
    DataDirectory data;
    ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), LastMoveSave()));
    {
      DriverSession session(data, 1);
      session.Send("scene GameScene\nseconds 0.7\nplace 0 0 0");
      ASSERT_EQ(session.Dump()["gameState"], "GameOver");
      std::this_thread::sleep_for(KillDelay(trial));
      session.Kill();
    }
    const auto next = RunDriver("scene GameScene\nframes 2\ndump\n", data);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(next.dumps[0]["gameState"], "Playing");
    EXPECT_EQ(next.dumps[0]["pointsScored"], 0);
    back += next.dumps[0]["gameState"] != "Playing" || next.dumps[0]["pointsScored"] != 0;
  }
  PrintTally("grid", back, trials);
}

TEST(KilledAfterTheGameOver, TheEndedFallingBlockGameDoesNotComeBack) {
  int back = 0;
  const int trials = Trials();
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(trial);
    DataDirectory data;
    ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), TumbleNearTheTop()));
    {
      DriverSession session(data, 4);
      session.Send("scene MainTumbleGame\nseconds 3.5\npress turbo");
      // Frame by frame, so the kill follows the game over's own frame.
      bool over = false;
      for (int frame = 0; frame < 600 && !over; ++frame) {
        session.Send("frames 1");
        over = session.Dump()["gameOver"] == true;
      }
      ASSERT_TRUE(over);
      std::this_thread::sleep_for(KillDelay(trial));
      session.Kill();
    }
    const auto next = RunDriver("scene MainTumbleGame\ndump\n", data, 4);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(next.dumps[0]["score"], 0);
    bool emptyWell = true;
    for (const auto& row : next.dumps[0]["well"]) {
      EXPECT_EQ(row, "..........");
      emptyWell = emptyWell && row == "..........";
    }
    back += next.dumps[0]["score"] != 0 || !emptyWell;
  }
  PrintTally("falling-block", back, trials);
}

}  // namespace
}  // namespace gridfall::testing
