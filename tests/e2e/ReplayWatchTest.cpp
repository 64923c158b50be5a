// A finished game's replay exported from the local board, imported elsewhere and watched through the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/DriverSession.h"
#include "tests/e2e/GridBot.h"

namespace gridfall::testing {
namespace {

std::string Place(const Move& move) {
  return "place " + std::to_string(move.slot) + " " + std::to_string(move.column) + " " + std::to_string(move.row);
}

// The bot's moves until the game is over or `most` moves are made; the last dump.
nlohmann::json PlayOn(DriverSession& session, int most) {
  nlohmann::json dump = session.Dump();
  for (int made = 0; made < most && dump["gameState"] == "Playing"; ++made) {
    const auto move = FindMove(dump);
    if (!move) break;
    session.Send(Place(*move));
    dump = session.Dump();
  }
  return dump;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // The test's own script and the program's messages.
    const std::string name = entry.path().filename().string();
    if (name == "stderr.txt" || name == "script.txt") continue;
    names.push_back(name + ":" + (entry.is_directory() ? std::string("dir") : std::to_string(entry.file_size())));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A Classic game with a hat and a comeback in it, played to its end in `data`; its final dump.
nlohmann::json PlayAGame(const DataDirectory& data) {
  {
    DriverSession session(data, 7);
    session.Send("mode Classic\nscene GameScene\nframes 40\nhat 0\nframes 60");
    PlayOn(session, 3);
    EXPECT_EQ(session.Finish(), 0);
  }
  DriverSession session(data, 8);
  session.Send("mode Classic\nscene GameScene\nframes 40");
  const nlohmann::json end = PlayOn(session, 400);
  session.Send("seconds 3");
  EXPECT_EQ(session.Finish(), 0);
  return end;
}

TEST(ReplayWatch, AnExportedGameWatchedAgainEndsOnTheSameScoreAndBoard) {
  DataDirectory played;
  const nlohmann::json end = PlayAGame(played);
  ASSERT_EQ(end["gameState"], "GameOver") << end.dump();
  ASSERT_GT(end["pointsScored"].get<int>(), 0);

  const std::string file = played.file("best.replay");
  const DriverResult exported =
      RunProgram({"--data-dir", played.path(), "--export-replay", "classic", "1", file}, played);
  ASSERT_EQ(exported.exitCode, 0) << exported.errors;

  // Watched headless, the script's dump shows where the game on screen ended.
  const auto before = Listing(played.path());
  const DriverResult watched = RunDriver("dump\n", played, 99, {"--replay", file});
  ASSERT_EQ(watched.exitCode, 0) << watched.errors;
  ASSERT_EQ(watched.dumps.size(), 1u);
  EXPECT_EQ(watched.dumps[0]["gameState"], "GameOver");
  EXPECT_EQ(watched.dumps[0]["pointsScored"], end["pointsScored"]);
  EXPECT_EQ(watched.dumps[0]["board"], end["board"]);
  // Watching saves into a directory of its own: the player's records and boards are as they were.
  EXPECT_EQ(Listing(played.path()), before);

  // Imported into another player's board, the game ranks at its replayed score and exports the same.
  DataDirectory other;
  const DriverResult imported = RunProgram({"--data-dir", other.path(), "--import-replay", file}, other);
  ASSERT_EQ(imported.exitCode, 0) << imported.errors;
  const std::string again = other.file("again.replay");
  ASSERT_EQ(RunProgram({"--data-dir", other.path(), "--export-replay", "classic", "1", again}, other).exitCode, 0);
  EXPECT_EQ(Contents(again), Contents(file));
}

TEST(ReplayWatch, ABadReplayOrExportIsRefusedAndChangesNothing) {
  DataDirectory data;
  {
    DriverSession session(data, 3);
    session.Send("mode Classic\nscene GameScene\nframes 40");
    PlayOn(session, 2);
  }
  std::ofstream(data.file("garbage.replay")) << "not a replay at all";
  std::ofstream(data.file("empty.replay"));
  // A replay whose header is whole but whose moves were cut off.
  std::ofstream(data.file("cut.replay"), std::ios::binary) << std::string("\x01\x00\x05", 3);
  std::filesystem::create_directory(data.file("folder.replay"));
  const auto before = Listing(data.path());

  const std::vector<std::vector<std::string>> refused = {
      {"--replay", data.file("missing.replay")},
      {"--replay", data.file("garbage.replay")},
      {"--replay", data.file("empty.replay")},
      {"--replay", data.file("cut.replay")},
      {"--replay", data.file("folder.replay")},
      {"--import-replay", data.file("garbage.replay")},
      {"--export-replay", "classic", "1", data.file("out.replay")},  // the game is not over: no game ranked
      {"--export-replay", "daily", "1", data.file("out.replay")},
      {"--export-replay", "classic", "0", data.file("out.replay")},
      {"--export-replay", "classic"},
  };
  for (const auto& arguments : refused) {
    std::vector<std::string> command = {"--data-dir", data.path()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const DriverResult run = RunProgram(command, data);
    const std::string what = arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : "");
    EXPECT_EQ(run.exitCode, 2) << what;
    EXPECT_NE(run.errors.find("gridfall: "), std::string::npos) << what << ": " << run.errors;
    EXPECT_EQ(Listing(data.path()), before) << what;
  }
}

}  // namespace
}  // namespace gridfall::testing
