// The driver itself: a scripted game, repeatable seeds, the app events' writes, and bad lines.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/DriverSession.h"

namespace gridfall::testing {
namespace {

// Counts every board character except the dot that marks a free cell, so a filled cell counts
// whatever its colour digit is.
int FilledCells(const nlohmann::json& dump) {
  int filled = 0;
  // Each JSON row is converted to a std::string copy here, so the inner loop walks plain
  // characters.
  for (const std::string row : dump["board"])
    for (char cell : row) filled += cell != '.';
  return filled;
}

// Counts only '#', the mark of a cell inside a tray piece. Board rows need the other test in
// FilledCells, because there a filled cell shows its colour instead.
int PieceCells(const nlohmann::json& piece) {
  int cells = 0;
  for (const std::string row : piece["rows"])
    for (char cell : row) cells += cell == '#';
  return cells;
}

TEST(Driver, PlaysAScriptedGameAndDumpsIt) {
  DataDirectory data;
  const auto result = RunDriver(
      "# a first move in Classic\n"
      "mode Classic\n"
      "scene GameScene\n"
      "frames 40\n"
      "dump\n"
      "place 0 0 0\n"
      "dump\n",
      data, 5);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 2u);
  const auto& before = result.dumps[0];
  const auto& after = result.dumps[1];
  EXPECT_EQ(before["scene"], "GameScene");
  EXPECT_EQ(before["mode"], "Classic");
  EXPECT_EQ(before["gameState"], "Playing");
  EXPECT_EQ(before["numMagicHat"], 3);
  ASSERT_EQ(before["tray"].size(), 3u);
  EXPECT_EQ(FilledCells(before), 0);

  // The first piece lands with its top-left cell at [0, 0] and scores one point per cell.
  const int cells = PieceCells(before["tray"][0]);
  EXPECT_EQ(after["pointsScored"], cells);
  EXPECT_EQ(FilledCells(after), cells);
  // The board shows a placed cell as the digit of its piece's colour, so colour 2 is expected as
  // the character '2'. This arithmetic gives a single digit only for colours 0 to 9.
  const char colour = static_cast<char>('0' + before["tray"][0]["color"].get<int>());
  const auto rows = before["tray"][0]["rows"];
  // The piece was placed at column 0, row 0, so the same y and x index both the piece and the
  // board. With any other target the board indices would need that offset added. Blank cells of
  // the piece are skipped.
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::string row = rows[y];
    for (std::size_t x = 0; x < row.size(); ++x) {
      if (row[x] == '#') {
        EXPECT_EQ(after["board"][y].get<std::string>()[x], colour);
      }
    }
  }
  EXPECT_EQ(after["tray"].size(), 2u);  // Classic refills only an empty tray
  EXPECT_EQ(after["sounds"].back()["clip"], "drop");
}

TEST(Driver, TheSameSeedPlaysTheSameGame) {
  const std::string script = "scene GameScene\nplace 0 2 2\nplace 0 6 1\nseconds 1\ndump\n";
  // Each run gets its own directory, so no record written by one run can change the start of
  // another and the seed is the only difference.
  DataDirectory first, second, third;
  const auto a = RunDriver(script, first, 42);
  const auto b = RunDriver(script, second, 42);
  const auto c = RunDriver(script, third, 43);
  ASSERT_EQ(a.dumps.size(), 1u);
  ASSERT_EQ(b.dumps.size(), 1u);
  EXPECT_EQ(a.dumps[0], b.dumps[0]);
  // Only the tray is compared for seed 43: equal pieces here would mean that the seed does not
  // reach the drawing of pieces.
  EXPECT_NE(a.dumps[0]["tray"], c.dumps[0]["tray"]);
}

TEST(Driver, InteractiveSessionAnswersEachDumpAtOnce) {
  DataDirectory data;
  DriverSession session(data, 9);
  session.Send("scene GameScene");
  const auto first = session.Dump();
  session.Send("place 0 3 3");
  const auto second = session.Dump();
  EXPECT_GT(second["frame"].get<long>(), first["frame"].get<long>());  // the placement ran its frames
  EXPECT_GT(second["pointsScored"].get<int>(), 0);
  EXPECT_EQ(session.Finish(), 0);
}

TEST(Driver, ThePlayerRecordIsWrittenOnBackgroundAndOnQuit) {
  for (const std::string event : {"background", "quit"}) {
    // A new directory for each event keeps a file written on "background" from satisfying the
    // check for "quit".
    DataDirectory data;
    const auto result = RunDriver("scene GameScene\n" + event + "\n", data);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // This overload of file_size throws when the file does not exist, so a missing record fails
    // the test just as a wrong size does.
    EXPECT_EQ(std::filesystem::file_size(data.file("savedGames.gd")), 308u) << event;
  }
  // The counter-check: the same scene without either event leaves no player record, which shows
  // that the file above comes from the event and not from the launch or the end of the script.
  DataDirectory untouched;
  RunDriver("scene GameScene\nframes 5\n", untouched);
  EXPECT_FALSE(std::filesystem::exists(untouched.file("savedGames.gd")));
}

TEST(Driver, ABadLineStopsTheRunWithItsLineNumber) {
  const char* badLines[] = {
      "jump",          "frames many",   "frames -1",   "seconds",          "touch sideways 1 2",
      "touch began 1", "place 0 0",     "place 7 0 0", "mode Expert",      "scene Nowhere",
      "scene 99",      "key NoSuchKey", "dump now",    "screenshot x.png",
  };
  for (const char* line : badLines) {
    DataDirectory data;
    const auto result = RunDriver(std::string("scene GameScene\n# fine so far\n") + line + "\ndump\n", data);
    EXPECT_EQ(result.exitCode, 2) << line;
    EXPECT_NE(result.errors.find("line 3"), std::string::npos) << line << ": " << result.errors;
    EXPECT_TRUE(result.dumps.empty()) << line;
  }
}

}  // namespace
}  // namespace gridfall::testing
