// The grid game played through the driver where the flow of frames matters: bombs, hints, hats, fingers.
#include <gtest/gtest.h>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/DriverSession.h"
#include "tests/e2e/GridBot.h"

namespace gridfall::testing {
namespace {

// Returns the line without a newline, unlike Touch, so joining it to further commands needs one
// added.
std::string Place(const Move& move) {
  return "place " + std::to_string(move.slot) + " " + std::to_string(move.column) + " " + std::to_string(move.row);
}

// Ends with a newline so that several touches can be chained into one script. The finger number
// tells simultaneous touches apart and defaults to the first finger, 0.
std::string Touch(const char* phase, int x, int y, int finger = 0) {
  return std::string("touch ") + phase + " " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(finger) + "\n";
}

// Looks through the sounds listed in one dump. The hat test relies on a dump leaving out sounds
// reported by earlier ones: it expects "newMagicHat" to be absent after three dumps that had it.
bool Played(const nlohmann::json& dump, const std::string& clip) {
  for (const auto& sound : dump["sounds"])
    if (sound["clip"] == clip) return true;
  return false;
}

// Plays the bot's next move and returns the dump after it; fails the test when nothing fits.
nlohmann::json PlayOne(DriverSession& session, bool sparing) {
  const auto before = session.Dump();
  const auto move = FindMove(before, sparing);
  // EXPECT is used with an explicit return because the ASSERT macros return without a value and do
  // not compile in a function that returns JSON.
  EXPECT_TRUE(move.has_value()) << before.dump();
  if (!move) return before;
  session.Send(Place(*move));
  return session.Dump();
}

TEST(GridPlay, ABombArmedAtPlacementFiveWarnsAtElevenAndExplodesAtFourteen) {
  DataDirectory data;
  DriverSession session(data, 21);
  session.Send("mode Bomb\nscene GameScene\nframes 40");
  nlohmann::json dump;
  // The moves are sparing so that, where there is a choice, no line is completed through a bomb
  // and the first one stays on the board to count down.
  for (int placement = 1; placement <= 4; ++placement) dump = PlayOne(session, true);
  EXPECT_TRUE(dump["bombs"].empty());
  dump = PlayOne(session, true);
  ASSERT_EQ(dump["bombs"].size(), 1u);
  EXPECT_EQ(dump["bombs"][0]["count"], 9);
  EXPECT_TRUE(Played(dump, "bombOpen"));
  // Finds a bomb by its cell, since others may join it and its place in the list proves nothing.
  // The result is -1 when no bomb is there, which stays distinct from a count of 0. The return
  // type is spelled out because the two returns would otherwise deduce different types.
  const auto bombAt = [](const nlohmann::json& d, int c, int r) -> int {
    for (const auto& bomb : d["bombs"])
      if (bomb["c"] == c && bomb["r"] == r) return bomb["count"];
    return -1;
  };
  const int c = dump["bombs"][0]["c"], r = dump["bombs"][0]["r"];
  for (int placement = 6; placement <= 13; ++placement) {
    dump = PlayOne(session, true);
    ASSERT_EQ(dump["gameState"], "Playing") << "placement " << placement;
    // The count falls by one with each placement: it was 9 after placement 5, so 14 - 6 = 8 after
    // the sixth and 14 - 13 = 1 after the thirteenth.
    EXPECT_EQ(bombAt(dump, c, r), 14 - placement) << "placement " << placement;
  }
  dump = PlayOne(session, true);  // placement 14: the first bomb reaches 0
  EXPECT_EQ(dump["gameState"], "GameOver");
  EXPECT_EQ(bombAt(dump, c, r), 0);
  // The game is over in the dump of the placement itself; the explosion sound is looked for only
  // after these three seconds.
  session.Send("seconds 3");
  dump = session.Dump();
  EXPECT_TRUE(Played(dump, "bombExploded"));
  EXPECT_EQ(dump["gameState"], "GameOver");
}

TEST(GridPlay, TheHintStartsAfterTenIdleSeconds) {
  DataDirectory data;
  DriverSession session(data, 8);
  // Stops just short of the ten seconds; the further 0.2 brings the idle time to 10.1, so the two
  // dumps lie on either side of the start.
  session.Send("scene GameScene\nseconds 9.9");
  EXPECT_TRUE(session.Dump()["hint"].is_null());
  session.Send("seconds 0.2");
  EXPECT_EQ(session.Dump()["hint"], 0);  // the first tray piece that fits
}

TEST(GridPlay, AnEarnedHatLandsWhenItsAnimationEnds) {
  DataDirectory data;
  // A saved game one point short of a thousand, with a single cell in the tray.
  nlohmann::json cells = nlohmann::json::array();
  // Builds the board as ten columns of ten cells, with null for a free cell.
  for (int column = 0; column < 10; ++column)
    cells.push_back(nlohmann::json::array(
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}));
  const nlohmann::json saved = {{"matrix", cells},
                                {"blockList", {{{"matrix", {{1}}}, {"blockColor", 2}}}},
                                {"pointsScored", 999},
                                {"bombGenerateCount", 0}};
  // The other modes are written as null, so only Classic has a game to resume.
  ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), {{"ProgressData",
                                                          {{"progressClassic", saved},
                                                           {"progressBomb", nullptr},
                                                           {"progressHard", nullptr},
                                                           {"progressTumble", nullptr}}}}));
  DriverSession session(data, 2);
  session.Send("scene GameScene\nframes 40\nplace 0 0 0");
  auto dump = session.Dump();
  // The single cell brings 999 to 1000 and earns the hat, yet the count must still be 3, because
  // the hat is added only when its animation ends.
  EXPECT_EQ(dump["pointsScored"], 1000);
  EXPECT_EQ(dump["numMagicHat"], 3);
  // The hat is still on its way after 1.5 seconds and has landed after 1.7, so the two waits
  // enclose the moment the count changes.
  session.Send("seconds 1.5");
  EXPECT_EQ(session.Dump()["numMagicHat"], 3);
  session.Send("seconds 0.2");
  dump = session.Dump();
  EXPECT_EQ(dump["numMagicHat"], 4);
  EXPECT_TRUE(Played(dump, "newMagicHat"));
}

TEST(GridPlay, TheHatTurnsAPieceIntoASingleCellWhileHatsAreLeft) {
  DataDirectory data;
  DriverSession session(data, 3);
  session.Send("scene GameScene\nframes 40");
  // A new player has three hats, so the three rounds leave 2, 1 and 0. Slot 0 is already a single
  // cell from the second round on, and using the hat on it still costs one.
  for (int hatsLeft = 2; hatsLeft >= 0; --hatsLeft) {
    session.Send("hat 0\nframes 70");
    const auto dump = session.Dump();
    EXPECT_EQ(dump["numMagicHat"], hatsLeft);
    EXPECT_EQ(dump["tray"][0]["rows"], nlohmann::json::array({"#"}));
    EXPECT_TRUE(Played(dump, "newMagicHat"));
  }
  const auto before = session.Dump();
  session.Send("hat 1\nframes 30");  // no hat left: the piece flies back, unchanged
  const auto after = session.Dump();
  EXPECT_EQ(after["numMagicHat"], 0);
  EXPECT_EQ(after["tray"], before["tray"]);
  EXPECT_FALSE(Played(after, "newMagicHat"));
}

TEST(GridPlay, ACancelledTouchLeavesThePieceWhereItIs) {
  DataDirectory data;
  DriverSession session(data, 4);
  session.Send("scene GameScene\nframes 40");
  const auto start = session.Dump();
  // The touches start from the position the dump reports for the piece, so the test does not
  // depend on the tray's layout.
  const int x = start["tray"][0]["x"], y = start["tray"][0]["y"];
  session.Send(Touch("began", x, y) + "frames 40\n" + Touch("moved", x, y + 600) + Touch("cancelled", x, y + 600) +
               "frames 30");
  const auto held = session.Dump();
  // Y grows upwards and the finger rose by 600; the threshold of 500 leaves room for an offset
  // between piece and finger. The score of 0 below shows that cancelling did not place the piece.
  EXPECT_GT(held["tray"][0]["y"].get<int>(), y + 500);  // still up where the finger left it
  EXPECT_EQ(held["pointsScored"], 0);
}

TEST(GridPlay, ASecondFingerFreezesTheHand) {
  DataDirectory data;
  DriverSession session(data, 4);
  session.Send("scene GameScene\nframes 40");
  const auto start = session.Dump();
  const int x = start["tray"][0]["x"], y = start["tray"][0]["y"];
  // Finger 1 goes down before finger 0 moves, so the move of 600 must have no effect and the piece
  // has to stay below y + 500.
  session.Send(Touch("began", x, y) + "frames 40\n" + Touch("began", 100, 1800, 1) + Touch("moved", x, y + 600) +
               "frames 5");
  const auto frozen = session.Dump();
  // The same move is sent again once finger 1 is lifted. The piece now follows, so it was the
  // second finger that held it and not a lost drag.
  session.Send(Touch("ended", 100, 1800, 1) + Touch("moved", x, y + 600));
  const auto moving = session.Dump();
  EXPECT_LT(frozen["tray"][0]["y"].get<int>(), y + 500);
  EXPECT_GT(moving["tray"][0]["y"].get<int>(), y + 500);
}

TEST(GridPlay, ThePauseButtonClicksAndPauses) {
  DataDirectory data;
  DriverSession session(data, 4);
  // The pause button sits at the top-right corner of the 1080 × 1920 screen.
  session.Send("scene GameScene\nframes 5\ntouch began 960 1806\ntouch ended 960 1806");
  const auto paused = session.Dump();
  EXPECT_EQ(paused["gameState"], "Pause");
  EXPECT_TRUE(Played(paused, "buttonClicked"));
}

}  // namespace
}  // namespace gridfall::testing
