// The game in the driver against a real gridfall-server on loopback, on SQLite and on Redis.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "grid/core/FitRules.h"
#include "grid/core/GridRules.h"
#include "grid/core/ReplayVerifier.h"
#include "tests/e2e/DriverRun.h"
#include "tests/e2e/DriverSession.h"
#include "tests/e2e/GridBot.h"
#include "tests/support/LocalServers.h"

namespace gridfall::testing {
namespace {

using nlohmann::json;

// A Classic game one placement from its end: every fifth diagonal is empty, so no line can fill;
// the single cell ends the game at 730 points, and the two dominoes fit nowhere.
json NearlyOverClassicGame() {
  json cells = json::array();
  for (int column = 0; column < 10; ++column) {
    json rows = json::array();
    for (int row = 0; row < 10; ++row)
      rows.push_back((column + row) % 5 == 0 ? json(nullptr) : json{{"shapeColorName", 1}, {"bombCount", 0}});
    cells.push_back(rows);
  }
  const json saved = {{"matrix", cells},
                      {"blockList",
                       {{{"matrix", {{1}}}, {"blockColor", 2}},
                        {{"matrix", {{1}, {1}}}, {"blockColor", 3}},
                        {{"matrix", {{1, 1}}}, {"blockColor", 4}}}},
                      {"pointsScored", 729},
                      {"bombGenerateCount", 0}};
  return {{"ProgressData",
           {{"progressClassic", saved},
            {"progressBomb", nullptr},
            {"progressHard", nullptr},
            {"progressTumble", nullptr}}}};
}

// A Classic game one placement from its end, saved with the replay that led to it, so that the
// server can prove its score: a bot plays a whole game, and all but its last move are saved.
struct ProvableGame {
  json progress;
  std::string replay;    // the replay file's text
  std::string lastMove;  // the driver's command for the move that ends it
  int score = 0;         // what the game ends with
};

ProvableGame NearlyOverProvableGame() {
  using Rule = GridRules::Move;
  for (std::uint64_t seed = 1;; ++seed) {
    Replay replay;
    replay.seed = seed;
    GridState state;
    state.random.SeekTo(seed, 0);
    GridRules::StartGame(state, GameMode::Classic, 0);
    while (!state.over) {
      const int slot = *GridRules::FirstFittingPiece(state);
      replay.moves.push_back(
          {Rule::Kind::Place, slot, *FitRules::FirstFit(state.Occupancy(), *state.tray[slot].shape)});
      GridRules::Play(state, replay.moves.back());
    }
    const Rule last = replay.moves.back();
    replay.moves.pop_back();
    const GridState before = ReplayGame(replay).state;
    // The resumed game deals its colours again; its last move must still end it.
    GridState after = before;
    GridRules::Play(after, Rule{Rule::Kind::Resume});
    if (GridRules::Play(after, last) || !after.over) continue;

    json cells = json::array();
    for (int column = 0; column < 10; ++column) {
      json rows = json::array();
      for (int row = 0; row < 10; ++row) {
        const GridCell& cell = before.cells[column][row];
        rows.push_back(cell.filled ? json{{"shapeColorName", cell.colour}, {"bombCount", cell.bombCount}}
                                   : json(nullptr));
      }
      cells.push_back(rows);
    }
    json tray = json::array();
    for (const GridPiece& piece : before.tray) {
      json matrix = json::array();
      for (int x = 0; x < piece.shape->Width(); ++x) {
        json column = json::array();
        for (int y = 0; y < piece.shape->Height(); ++y) column.push_back(piece.shape->At(x, y));
        matrix.push_back(column);
      }
      tray.push_back({{"matrix", matrix}, {"blockColor", piece.colour}});
    }
    const json saved = {{"matrix", cells},
                        {"blockList", tray},
                        {"pointsScored", before.pointsScored},
                        {"bombGenerateCount", before.bombGenerateCount}};
    return {{{"ProgressData",
              {{"progressClassic", saved},
               {"progressBomb", nullptr},
               {"progressHard", nullptr},
               {"progressTumble", nullptr}}}},
            replay.ToBase64() + "\n",
            "place " + std::to_string(last.slot) + " " + std::to_string(last.at.column) + " " +
                std::to_string(last.at.row) + "\n",
            after.pointsScored};
  }
}

// The grid game; a new game (no saved one) first shows the magic hat's two pages of help.
const char* kGridGame = "scene GameScene\nframes 40\n";
const char* kPastTheHelp = "click ButtonNextPage\nclick ButtonNextPage\nseconds 0.5\n";

// The launch (the sign-in question slides in), the answer, the main menu that the start-up object
// opens after its two seconds, then the grid game.
std::string Launch(const char* answer, bool newGame = false) {
  return std::string("scene 0\nframes 40\ndump\nclick CanvasSignIn/") + answer + "\nnetwork\nseconds 2\nframes 40\n" +
         kGridGame + (newGame ? kPastTheHelp : "");
}
// The last move of the nearly finished game, and the leaderboard screen after it.
const char* kFinishAndLook = "place 0 0 0\nnetwork\ndump\nleaderboard\nnetwork\ndump\n";

class OnlineServices : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::ofstream(data.file("config.json")) << R"({"BannerAd": true, "InterstitialAd": true})";
    // The server and its workers share one ticket key, as in production.
    std::ofstream(data.file("ticket.key")) << "a ticket key of this test, long enough";
    arguments = {"--config", data.file("config.json"), "--ticket-key-file", data.file("ticket.key")};
    if (std::string(GetParam()) == "redis") {
      redis = std::make_unique<local::LocalRedis>();
      ASSERT_TRUE(redis->ready()) << "redis-server did not start";
      arguments.insert(arguments.end(), {"--store", redis->storeSpec()});
      // Reports on Redis are ranked by a verifier worker, as in production.
      verifier = std::make_unique<local::LocalVerifier>(
          GRIDFALL_VERIFIER_BINARY, redis->port(), "online",
          std::vector<std::string>{"--ticket-key-file", data.file("ticket.key")});
      ASSERT_TRUE(verifier->ready()) << "gridfall-verifier did not start";
    } else {
      arguments.insert(arguments.end(), {"--store", "sqlite:" + data.file("server.db")});
    }
    server = std::make_unique<local::LocalGridfallServer>(GRIDFALL_SERVER_BINARY, arguments);
    ASSERT_TRUE(server->ready()) << "gridfall-server did not start";
    std::filesystem::create_directories(game.path());
    ASSERT_TRUE(WriteRecordFile(game.file("progress.gd"), NearlyOverClassicGame()));
  }
  void TearDown() override {
    server.reset();
    verifier.reset();
    redis.reset();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->port()); }
  DriverResult Play(const std::string& script) { return RunDriver(script, game, 5, {"--server", Url()}); }

  std::vector<std::string> arguments;  // the server's command line

  DataDirectory data;        // the server's files
  DataDirectory game{true};  // the game's data directory
  std::unique_ptr<local::LocalRedis> redis;
  std::unique_ptr<local::LocalVerifier> verifier;
  std::unique_ptr<local::LocalGridfallServer> server;
};

TEST_P(OnlineServices, ASignedInGameOverReachesTheServerAndItsLeaderboard) {
  const ProvableGame provable = NearlyOverProvableGame();
  ASSERT_TRUE(WriteRecordFile(game.file("progress.gd"), provable.progress));
  std::ofstream(game.file("progress-classic.replay")) << provable.replay;
  const DriverResult run =
      Play(Launch("ButtonSignIn") + provable.lastMove + "network\ndump\nleaderboard\nnetwork\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_TRUE(run.dumps[0]["signInAsked"]);
  EXPECT_EQ(run.dumps[1]["gameState"], "GameOver");
  EXPECT_TRUE(run.dumps[1]["signedIn"]);
  EXPECT_EQ(run.errors, "Login Sucess\nSuccess\n");
  const json board = run.dumps[2]["leaderboard"];
  ASSERT_TRUE(board.is_object()) << run.dumps[2].dump();
  ASSERT_EQ(board["rows"].size(), 1u);
  EXPECT_EQ(board["rows"][0]["score"], provable.score);
  EXPECT_TRUE(board["rows"][0]["mine"]);
  EXPECT_EQ(board["footer"], "Your rank: 1 of 1");

  // The token is kept for the owner alone, and the next launch signs in with it, asking nothing.
  const auto permissions = std::filesystem::status(game.file("account.json")).permissions();
  EXPECT_EQ(permissions, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const DriverResult again = Play("scene 0\nnetwork\nframes 40\ndump\n");
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  EXPECT_FALSE(again.dumps[0]["signInAsked"]);
  EXPECT_TRUE(again.dumps[0]["signedIn"]);
}

TEST_P(OnlineServices, ADeclinedSignInReportsNothingAndTheLeaderboardControlAsksAgain) {
  const DriverResult run = Play(Launch("ButtonNotNow") + "place 0 0 0\nnetwork\ndump\nleaderboard\nframes 40\n" +
                                "click CanvasSignIn/ButtonNotNow\nframes 40\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.dumps[1]["gameState"], "GameOver");
  EXPECT_EQ(run.dumps[1]["bestScore"], 730) << "the best score is the player's even when signed out";
  EXPECT_FALSE(run.dumps[1]["signedIn"]);
  EXPECT_EQ(run.errors, "Login failed\nLogin failed\n");
  EXPECT_TRUE(run.dumps[2]["leaderboard"].is_null());
  EXPECT_FALSE(std::filesystem::exists(game.file("account.json")));
}

TEST_P(OnlineServices, TheServersConfigurationTurnsInterstitialsOffAndIsCachedForTheNextLaunch) {
  std::ofstream(data.file("config.json")) << R"({"BannerAd": true, "InterstitialAd": false})";
  const char* pause = "click ButtonPause\nframes 40\ndump\n";
  // The server reads its configuration file again when it changes; give it that moment.
  DriverResult run;
  for (int attempt = 0; attempt < 20; ++attempt) {
    run = Play(Launch("ButtonNotNow") + pause);
    if (run.exitCode == 0 && run.dumps.size() == 2 && run.dumps[1]["adFlags"]["InterstitialAd"] == false) break;
  }
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const json paused = run.dumps[1];
  EXPECT_EQ(paused["gameState"], "Pause");
  EXPECT_EQ(paused["adFlags"]["InterstitialAd"], false);
  for (const json& shown : paused["adverts"]) EXPECT_NE(shown["kind"], "interstitial");

  server->Stop();  // the next launch finds no server, and the cached answer still holds
  const DriverResult offline = Play(Launch("ButtonNotNow") + pause);
  ASSERT_EQ(offline.exitCode, 0) << offline.errors;
  EXPECT_EQ(offline.dumps[1]["adFlags"]["InterstitialAd"], false);
}

// The reports still waiting in the game's queue file.
std::size_t Queued(const DataDirectory& game) {
  std::ifstream file(game.file("reports.queue"));
  const json queue = json::parse(file, nullptr, false);
  return queue.is_array() ? queue.size() : 0;
}

const char* kRelaunchAndLook = "scene 0\nnetwork\nframes 40\nnetwork\nleaderboard\nnetwork\ndump\n";

TEST_P(OnlineServices, AKillBetweenGameOverAndSendReportsOnceAfterTheRestart) {
  const ProvableGame provable = NearlyOverProvableGame();
  ASSERT_TRUE(WriteRecordFile(game.file("progress.gd"), provable.progress));
  std::ofstream(game.file("progress-classic.replay")) << provable.replay;
  {
    // The program is killed right after the last move, before its answer could be heard.
    DriverSession session(game, 5, {"--server", Url()});
    session.Send(std::string("scene 0\nframes 40\nclick CanvasSignIn/ButtonSignIn\nnetwork\nseconds 2\nframes 40\n") +
                 kGridGame + provable.lastMove);
    EXPECT_EQ(session.Dump()["gameState"], "GameOver");
    session.Kill();
  }
  EXPECT_EQ(Queued(game), 1u) << "the report is on the disk before it goes out";

  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    const DriverResult again = Play(kRelaunchAndLook);
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    const json board = again.dumps.back()["leaderboard"];
    ASSERT_TRUE(board.is_object()) << again.dumps.back().dump();
    ASSERT_EQ(board["rows"].size(), 1u);
    EXPECT_EQ(board["rows"][0]["score"], provable.score);
    EXPECT_EQ(Queued(game), 0u);
  }
}

TEST_P(OnlineServices, AServerDownForAWholeGameReportsOnceWhenItIsBack) {
  const ProvableGame provable = NearlyOverProvableGame();
  ASSERT_TRUE(WriteRecordFile(game.file("progress.gd"), provable.progress));
  std::ofstream(game.file("progress-classic.replay")) << provable.replay;
  {
    // Signed in at launch; the server goes away while the game is played.
    DriverSession session(game, 5, {"--server", Url()});
    session.Send(std::string("scene 0\nframes 40\nclick CanvasSignIn/ButtonSignIn\nnetwork\nseconds 2\nframes 40\n") +
                 kGridGame);
    ASSERT_TRUE(session.Dump()["signedIn"]);
    server.reset();
    session.Send(provable.lastMove + "network");
    EXPECT_EQ(session.Dump()["gameState"], "GameOver");
    EXPECT_EQ(Queued(game), 1u);
    EXPECT_EQ(session.Finish(), 0);
  }

  // The same store behind a new server process (on a new port).
  server = std::make_unique<local::LocalGridfallServer>(GRIDFALL_SERVER_BINARY, arguments);
  ASSERT_TRUE(server->ready());
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    const DriverResult back = Play(kRelaunchAndLook);
    ASSERT_EQ(back.exitCode, 0) << back.errors;
    const json board = back.dumps.back()["leaderboard"];
    ASSERT_TRUE(board.is_object()) << back.dumps.back().dump();
    ASSERT_EQ(board["rows"].size(), 1u);
    EXPECT_EQ(board["rows"][0]["score"], provable.score);
    EXPECT_EQ(Queued(game), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, OnlineServices, ::testing::Values("sqlite", "redis"));

TEST(OnlineServicesDown, AServerThatIsDownFailsTheSignInAndThePlayGoesOn) {
  DataDirectory game(/*houseCards=*/true);
  const std::string url = "http://127.0.0.1:" + std::to_string(local::FreeLoopbackPort());
  const DriverResult run =
      RunDriver(Launch("ButtonSignIn", true) +
                    // The first pause of a launch shows no card; the next one,
                    // after the card's spacing, does.
                    "click ButtonPause\nframes 40\nclick ButtonResume\nseconds 91\n"
                    "click ButtonPause\nframes 40\ndump\n" +
                    "click CanvasInterstitial/ButtonClose\nframes 40\nleaderboard\nframes 40\ndump\n",
                game, 5, {"--server", url});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "Login failed\n") << "the question still up at the end answers nothing";
  const json paused = run.dumps[1];
  EXPECT_EQ(paused["gameState"], "Pause");
  EXPECT_EQ(paused["adFlags"]["InterstitialAd"], true) << "the scene value stands";
  ASSERT_FALSE(paused["adverts"].empty());
  EXPECT_EQ(paused["adverts"].back()["kind"], "interstitial");
  EXPECT_TRUE(run.dumps[2]["signInAsked"]) << "the leaderboard control asks again";
}

TEST(EmbeddedServices, WithoutAServerTheGameOverShowsOnTheLocalLeaderboard) {
  DataDirectory game;
  ASSERT_TRUE(WriteRecordFile(game.file("progress.gd"), NearlyOverClassicGame()));
  const DriverResult run =
      RunDriver(std::string("scene 0\nseconds 2\nframes 40\n") + kGridGame + kFinishAndLook, game, 5);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "Login Sucess\nSuccess\n");
  const json board = run.dumps[1]["leaderboard"];
  ASSERT_TRUE(board.is_object());
  ASSERT_EQ(board["rows"].size(), 1u);
  EXPECT_EQ(board["rows"][0]["score"], 730);
  EXPECT_EQ(board["footer"], "Recent: 730");
  EXPECT_TRUE(std::filesystem::exists(game.file("leaderboards.db")));
}

TEST(EmbeddedServices, AFirstLaunchLeavesTheEmptySavedGamesFile) {
  DataDirectory game;
  const DriverResult run = RunDriver("scene 0\nframes 2\n", game);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(std::filesystem::file_size(game.file("progress.gd")), 271u);
}

}  // namespace
}  // namespace gridfall::testing

namespace gridfall::testing {
namespace {

// Plays the grid game in the session to its end with the bot, then lets the report go out.
json PlayToTheEnd(DriverSession& session) {
  json dump = session.Dump();
  for (int move = 0; move < 500 && dump["gameState"] == "Playing"; ++move) {
    const auto next = FindMove(dump);
    if (!next) break;
    session.Send("place " + std::to_string(next->slot) + " " + std::to_string(next->column) + " " +
                 std::to_string(next->row) + "\nframes 32");
    dump = session.Dump();
  }
  session.Send("network");
  return dump;
}

TEST_P(OnlineServices, ADailyGameDealsFromItsTicketAndRanksAsTicketedOnTheDaysBoard) {
  std::filesystem::remove(game.file("progress.gd"));
  DriverSession session(game, 5, {"--server", Url()});
  // Signed in, the client fetches a ticket per board in the background before any game starts.
  session.Send(std::string("scene 0\nframes 40\nclick CanvasSignIn/ButtonSignIn\nnetwork\nnetwork\nseconds 2\n") +
               "frames 40\nmode Daily\n" + kGridGame);
  const json start = session.Dump();
  ASSERT_TRUE(start["signedIn"]);
  ASSERT_EQ(start["mode"], "Daily");
  session.Send(kPastTheHelp);  // a first game shows the magic hat's help

  const json end = PlayToTheEnd(session);
  ASSERT_EQ(end["gameState"], "GameOver");
  session.Send("leaderboard\nnetwork\nframes 40\nclick TabDaily\nnetwork");
  const json look = session.Dump();
  const json board = look["leaderboard"];
  ASSERT_TRUE(board.is_object()) << look.dump();
  EXPECT_EQ(board["board"].get<std::string>().rfind("daily-", 0), 0u);
  ASSERT_EQ(board["rows"].size(), 1u) << board.dump();
  EXPECT_GT(end["pointsScored"], 0);
  EXPECT_EQ(board["rows"][0]["score"], end["pointsScored"]);
  EXPECT_TRUE(board["rows"][0]["mine"]);
  EXPECT_FALSE(board["rows"][0]["unticketed"]) << "the ticket went with the report";
  EXPECT_EQ(Queued(game), 0u);
  EXPECT_EQ(session.Finish(), 0);
  std::ifstream deal(game.file("progress-daily.deal"));
  const std::string dealText((std::istreambuf_iterator<char>(deal)), std::istreambuf_iterator<char>());
  EXPECT_NE(dealText.find("ticket "), std::string::npos) << "the game was dealt from a ticket: " << dealText;
}

TEST_P(OnlineServices, AReportWhoseTicketTheServerNoLongerReadsRanksUnticketed) {
  std::filesystem::remove(game.file("progress.gd"));
  {
    DriverSession session(game, 5, {"--server", Url()});
    session.Send(std::string("scene 0\nframes 40\nclick CanvasSignIn/ButtonSignIn\nnetwork\nnetwork\nseconds 2\n") +
                 "frames 40\nmode Classic\n" + kGridGame + kPastTheHelp);
    ASSERT_TRUE(session.Dump()["signedIn"]);
    // The server goes away mid-game and comes back with another key: the game's ticket no longer reads.
    server.reset();
    EXPECT_EQ(PlayToTheEnd(session)["gameState"], "GameOver");
    EXPECT_EQ(Queued(game), 1u);
    EXPECT_EQ(session.Finish(), 0);
  }
  std::ofstream(data.file("ticket.key")) << "another key of this test, also long enough";
  if (verifier) {
    verifier =
        std::make_unique<local::LocalVerifier>(GRIDFALL_VERIFIER_BINARY, redis->port(), "online",
                                               std::vector<std::string>{"--ticket-key-file", data.file("ticket.key")});
    ASSERT_TRUE(verifier->ready());
  }
  server = std::make_unique<local::LocalGridfallServer>(GRIDFALL_SERVER_BINARY, arguments);
  ASSERT_TRUE(server->ready());
  const DriverResult back = Play(kRelaunchAndLook);
  ASSERT_EQ(back.exitCode, 0) << back.errors;
  const json board = back.dumps.back()["leaderboard"];
  ASSERT_TRUE(board.is_object()) << back.dumps.back().dump();
  ASSERT_EQ(board["rows"].size(), 1u) << "the score was not lost to its ticket";
  EXPECT_TRUE(board["rows"][0]["unticketed"]);
  EXPECT_EQ(Queued(game), 0u);
}

}  // namespace
}  // namespace gridfall::testing
