// The API over loopback HTTP on each store: the main paths, and bad input that gets a clear error and changes nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "grid/core/ReplayVerifier.h"
#include "server/ApiServer.h"
#include "tests/server/StoreFixture.h"
#include "tests/support/BotReport.h"

namespace gridfall::server {
namespace {

using nlohmann::json;

// An ApiServer on a free loopback port, serving from its own thread.
class RunningServer {
 public:
  // Members are built in declaration order, so config_ exists before api_ is given it. Both log
  // callbacks discard what they get, which keeps the test output to the tests' own messages.
  RunningServer(Store& store, ApiSettings settings, const std::string& configFile = "")
      : config_(configFile, [](const std::string&) {}), api_(store, config_, std::move(settings), [](const auto&) {}) {
    std::string error;
    config_.Load(error);
    // Port 0 lets the system pick a free port, and Bind returns the one it got. Binding happens
    // before the thread starts, so port_ is settled by the time the probe and the client use it.
    port_ = api_.Bind("127.0.0.1", 0);
    thread_ = std::thread([this] { api_.Serve(); });
    local::WaitForPort(port_, 5);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }
  // Stop has to come before join, because the thread ends only when Serve returns. Both run before
  // any member is destroyed, so the thread cannot outlive api_ or config_.
  ~RunningServer() {
    api_.Stop();
    thread_.join();
  }
  httplib::Client& client() { return *client_; }

 private:
  RemoteConfigFile config_;
  ApiServer api_;
  int port_ = 0;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

// Status 0 means that no HTTP reply arrived at all, which no expected status in these tests can
// match.
struct Reply {
  int status = 0;
  json body;
  std::string retryAfter;
};

// Parsing runs with exceptions off, so a body that is not JSON becomes a discarded value instead
// of throwing, and the status can still be compared. A failed request gives the default Reply.
Reply From(const httplib::Result& result) {
  if (!result) return {};
  return {result->status, json::parse(result->body, nullptr, false), result->get_header_value("Retry-After")};
}

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Both rates are zero so that a test's many requests do not run into 429. The flood test starts
// from these settings and puts its own rate and burst on top.
ApiSettings Unlimited() {
  ApiSettings settings;
  settings.tokenRate = 0;
  settings.addressRate = 0;
  settings.threads = 4;
  return settings;
}

// The parameter names the kind of store. The server keeps a reference to *store, so store is
// declared first and is therefore destroyed after it.
class ApiTest : public ::testing::TestWithParam<std::string> {
 protected:
  // A fresh store for each test lets the tests count on exact totals, ranks and player numbers.
  void SetUp() override { store = testing::FreshStore(GetParam()); }
  // Starting is left to the test and not done in SetUp, so that it can adjust the settings first.
  void Start(ApiSettings settings = Unlimited()) { server = std::make_unique<RunningServer>(*store, settings); }
  // A failed registration is recorded without ending the test, and a reply with no token field
  // yields an empty token.
  std::string Register(const std::string& name) {
    const auto reply = From(server->client().Post("/api/players", json{{"name", name}}.dump(), "application/json"));
    EXPECT_EQ(reply.status, 201);
    return reply.body.value("token", "");
  }
  Reply Report(const std::string& token, const std::string& body) {
    return From(server->client().Post("/api/scores", Bearer(token), body, "application/json"));
  }
  // An empty token sends no Authorization header at all, which is a different case from sending a
  // wrong one.
  Reply Board(const std::string& path, const std::string& token = "") {
    return From(token.empty() ? server->client().Get(path.c_str()) : server->client().Get(path.c_str(), Bearer(token)));
  }
  std::unique_ptr<Store> store;
  std::unique_ptr<RunningServer> server;
};

TEST_P(ApiTest, RegisterReportAndReadTheBoard) {
  Start();
  const std::string ada = Register("Brisk Otter");
  const std::string bob = Register("Calm Heron");
  ASSERT_EQ(ada.size(), 64u);
  EXPECT_NE(ada, bob);
  EXPECT_FALSE(store->FindPlayer(ada)) << "the token itself is never stored";

  // The scores are all different and sorted lowest first, so low < middle < high holds strictly
  // and the ranks below cannot be ties.
  const auto games = testing::BotGamesByScore(GameMode::Hard, 3);
  const auto &low = games[0], &middle = games[1], &high = games[2];
  auto first = Report(ada, middle.Body());
  EXPECT_EQ(first.status, 200);
  // The whole body is compared, so an added or missing field fails here too. The bot's body
  // carries just a board, a score and a replay.
  EXPECT_EQ(first.body, json({{"board", "hard"},
                              {"score", middle.score},
                              {"best", middle.score},
                              {"improved", true},
                              {"rank", 1},
                              {"ranked", true},
                              {"unticketed", true}}));
  // A lower score is still reported, but the best stays.
  const auto lower = Report(ada, low.Body());
  EXPECT_EQ(lower.body["best"], middle.score);
  EXPECT_EQ(lower.body["improved"], false);
  // Bob's high score passes Ada's middle one, which moves her from rank 1 to rank 2 for the checks
  // below.
  EXPECT_EQ(Report(bob, high.Body()).body["rank"], 1);

  const auto open = Board("/api/leaderboards/hard");
  EXPECT_EQ(open.status, 200);
  EXPECT_EQ(open.body["total"], 2);
  // A reader without a token gets no "me" key. One with a token gets the key even without a score
  // on that board, and then it is null, as the classic board shows further down.
  EXPECT_FALSE(open.body.contains("me"));
  ASSERT_EQ(open.body["entries"].size(), 2u);
  EXPECT_EQ(open.body["entries"][0]["name"], "Calm Heron");
  // Entries run from the highest score down, and Ada's holds her middle score, not the low one she
  // reported last.
  EXPECT_EQ(open.body["entries"][1]["score"], middle.score);

  // With a limit of 1 the page holds Bob alone, yet "me" still gives Ada's rank 2: it does not
  // depend on her being in the page.
  const auto mine = Board("/api/leaderboards/hard?limit=1", ada);
  EXPECT_EQ(mine.body["entries"].size(), 1u);
  EXPECT_EQ(mine.body["me"]["rank"], 2);
  EXPECT_EQ(mine.body["me"]["score"], middle.score);
  EXPECT_TRUE(Board("/api/leaderboards/classic", ada).body["me"].is_null());
}

TEST_P(ApiTest, BadInputGetsAClearErrorAndChangesNothing) {
  ApiSettings settings = Unlimited();
  // The cap must lie below the 4096 bytes of padding used later but leave room for the bot's
  // report with its replay, which has to be accepted.
  settings.maxBodyBytes = 1024;
  Start(settings);
  const std::string token = Register("Brisk Otter");
  // This one accepted score is the baseline that the store checks at the end compare against.
  ASSERT_EQ(Report(token, testing::BotGame(GameMode::Classic, 1).Body()).status, 200);
  const std::string huge(4096, 'x');
  struct Case {
    const char* what;
    std::string path;
    std::string token;
    std::string body;
    int status;
    const char* error;
  };
  // The large scores guard against narrowing: cut to 32 bits, 100000000000 would turn into the
  // believable 1215752192, and 18446744073709551615 read as a signed 64-bit number would be -1.
  // The score cases carry no replay, so the score must be refused on its own account. An empty
  // token means that no Authorization header is sent.
  const Case cases[] = {
      {"malformed body", "/api/scores", token, R"({"board":"classic","score":)", 400, "malformed_body"},
      {"not an object", "/api/scores", token, R"([900])", 400, "malformed_body"},
      {"wrong token", "/api/scores", "f00d", R"({"board":"classic","score":900})", 401, "unauthorized"},
      {"no token", "/api/scores", "", R"({"board":"classic","score":900})", 401, "unauthorized"},
      {"unknown board", "/api/scores", token, R"({"board":"zen","score":900})", 422, "invalid_board"},
      {"huge score", "/api/scores", token, R"({"board":"classic","score":100000000000})", 422, "invalid_score"},
      {"beyond 64 bits", "/api/scores", token, R"({"board":"classic","score":18446744073709551615})", 422,
       "invalid_score"},
      {"negative score", "/api/scores", token, R"({"board":"classic","score":-5})", 422, "invalid_score"},
      {"fractional score", "/api/scores", token, R"({"board":"classic","score":900.5})", 422, "invalid_score"},
      {"score as text", "/api/scores", token, R"({"board":"classic","score":"900"})", 422, "invalid_score"},
      {"huge body", "/api/scores", token, R"({"board":"classic","score":900,"pad":")" + huge + "\"}", 413,
       "body_too_large"},
      {"bad name", "/api/players", "", R"({"name":"<img src=x>"})", 422, "invalid_name"},
      {"long name", "/api/players", "", R"({"name":"abcdefghijklmnopqrstuvwxyz"})", 422, "invalid_name"},
      {"no name", "/api/players", "", R"({})", 422, "invalid_name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reply =
        From(c.token.empty() ? server->client().Post(c.path.c_str(), c.body, "application/json")
                             : server->client().Post(c.path.c_str(), Bearer(c.token), c.body, "application/json"));
    EXPECT_EQ(reply.status, c.status);
    // The empty default makes a reply without an error field fail the comparison instead of
    // throwing.
    EXPECT_EQ(reply.body.value("error", ""), c.error);
    EXPECT_FALSE(reply.body.value("message", "").empty());
  }
  const auto unknown = Board("/api/leaderboards/zen");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body["error"], "unknown_board");
  EXPECT_EQ(Board("/api/leaderboards/classic?limit=1000").body["error"], "invalid_limit");
  // The same board is open to a reader without a token, but a token that is sent must be valid,
  // even for a public read.
  EXPECT_EQ(Board("/api/leaderboards/classic", "f00d").status, 401);
  EXPECT_EQ(Board("/api/nothing").body["error"], "not_found");

  // The store is read directly, so these checks do not rely on the API's own view. The bot's game
  // depends on nothing but mode and seed, so playing it again gives the score reported earlier.
  EXPECT_EQ(store->Count("classic"), 1);
  EXPECT_EQ(store->Top("classic", 10).at(0).score, testing::BotGame(GameMode::Classic, 1).score);
  EXPECT_EQ(store->Count("zen"), 0);
  // The only player is still the first one: no failed registration added anybody.
  EXPECT_EQ(From(server->client().Post("/api/players", R"({"name":"Next"})", "application/json")).body["player"],
            "000000000002");
}

TEST_P(ApiTest, AReportSentAgainUnderItsIdAnswersAsTheFirstAndRanksNothingNew) {
  Start();
  const std::string ada = Register("Brisk Otter");
  const auto games = testing::BotGamesByScore(GameMode::Hard, 2);
  // The id is taken as JSON and not as a string, so that the loop at the end can also send a
  // number.
  const auto withId = [](const testing::BotReport& game, const json& id) {
    json body = json::parse(game.Body());
    body["id"] = id;
    return body.dump();
  };
  // The lower of the two games goes first, so that the better one sent under the same id would
  // visibly change the board if it were ranked.
  const auto first = Report(ada, withId(games[0], "report-0001"));
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(Report(ada, withId(games[0], "report-0001")).body, first.body);
  EXPECT_EQ(Report(ada, withId(games[1], "report-0001")).body, first.body) << "a used id ranks nothing, even better";
  EXPECT_EQ(store->Top("hard", 1).at(0).score, games[0].score);
  // Ids belong to their player, and a new id ranks.
  EXPECT_EQ(Report(Register("Calm Heron"), withId(games[1], "report-0001")).body["rank"], 1);
  EXPECT_EQ(Report(ada, withId(games[1], "report-0002")).body["improved"], true);
  // The refused ids are a number, a text of 5 characters, one with spaces and one of 65
  // characters. The ids accepted above have 11.
  for (const json& bad : {json(7), json("short"), json("has spaces in it"), json(std::string(65, 'a'))}) {
    SCOPED_TRACE(bad.dump());
    const auto refused = Report(ada, withId(games[0], bad));
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.body["error"], "invalid_report_id");
  }
}

TEST_P(ApiTest, FloodFromOneTokenOrOneAddressIsTurnedAway) {
  ApiSettings settings = Unlimited();
  // The rate is so small that practically nothing is refilled while the test runs, so the burst
  // decides: of six reports the first three pass and the last three get 429.
  settings.tokenRate = 0.01;
  settings.tokenBurst = 3;
  Start(settings);
  const std::string token = Register("Brisk Otter");
  std::vector<int> statuses;
  const auto games = testing::BotGamesByScore(GameMode::Bomb, 6);
  for (const auto& game : games) {
    const auto reply = Report(token, game.Body());
    statuses.push_back(reply.status);
    if (reply.status == 429) {
      EXPECT_EQ(reply.body["error"], "rate_limited");
      EXPECT_FALSE(reply.retryAfter.empty());
    }
  }
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429, 429}));
  // The games rise in score, so games[2] is the best of the three accepted ones. Had a refused
  // report been ranked, the top score would be higher.
  EXPECT_EQ(store->Top("bomb", 1).at(0).score, games[2].score) << "turned-away reports change nothing";
  // Another player from the same address is not held back by the first one's token.
  EXPECT_EQ(Report(Register("Calm Heron"), games[0].Body()).status, 200);

  // The old server is stopped first, because Start builds the new one before it replaces the
  // pointer, and both would otherwise serve the same store for a while.
  server.reset();
  settings = Unlimited();
  settings.addressRate = 0.01;
  // These requests carry no token, so the address alone is counted. A registration and a config
  // read use up the burst of two, which shows that different routes draw on one allowance.
  settings.addressBurst = 2;
  Start(settings);
  EXPECT_EQ(From(server->client().Post("/api/players", R"({"name":"A"})", "application/json")).status, 201);
  EXPECT_EQ(From(server->client().Get("/api/config")).status, 200);
  EXPECT_EQ(From(server->client().Post("/api/players", R"({"name":"B"})", "application/json")).status, 429);
}

TEST_P(ApiTest, AReportWithAReplayRanksTheReplayedScoreOrIsRefused) {
  Start();
  const std::string ada = Register("Brisk Otter");
  const testing::BotReport game = testing::BotGame(GameMode::Bomb, 9);
  const std::string replay = game.replay.ToBase64();
  const int score = static_cast<int>(game.score);
  // The replay is passed as JSON so that a number can stand in its place, as in the check after
  // the loop.
  const auto report = [&](const std::string& board, int claimed, const json& sent) {
    return Report(ada, json{{"board", board}, {"score", claimed}, {"replay", sent}}.dump());
  };
  struct Case {
    const char* name;
    std::string board;
    int claimed;
    json replay;
    const char* code;
  };
  // Each case changes one thing in a report that is accepted at the end. Cutting four characters
  // removes one whole base64 group, so the text's length stays as valid as it was and the loss has
  // to be noticed in the replay.
  const Case refused[] = {
      {"a forged score", "bomb", score + 1000, replay, "score_mismatch"},
      {"a replay of another mode", "classic", score, replay, "wrong_board"},
      {"a replay that does not parse", "bomb", score, "@@@@", "invalid_replay"},
      {"a replay cut short", "bomb", score, replay.substr(0, replay.size() - 4), "invalid_replay"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const Reply reply = report(c.board, c.claimed, c.replay);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.body["error"], c.code) << reply.body.dump();
  }
  EXPECT_EQ(report("bomb", score, 5).status, 422);
  EXPECT_EQ(Board("/api/leaderboards/bomb").body["total"], 0) << "a refused report ranks nothing";

  // The unchanged report now passes, so the refusals above came from what was altered and left
  // nothing behind that blocks the player.
  const Reply ranked = report("bomb", score, replay);
  EXPECT_EQ(ranked.status, 200);
  EXPECT_EQ(ranked.body["score"], score);
  EXPECT_EQ(ranked.body["rank"], 1);
}

// Every TEST_P above runs once for each of the two stores.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, ::testing::Values("sqlite", "redis"), testing::StoreName);

TEST(StoreDownTest, AnswersServiceUnavailableAndKeepsServing) {
  local::LocalRedis redis;
  ASSERT_TRUE(redis.ready());
  auto store = OpenStore(redis.storeSpec());
  RunningServer server(*store, Unlimited());
  const auto body = R"({"name":"Brisk Otter"})";
  EXPECT_EQ(From(server.client().Post("/api/players", body, "application/json")).status, 201);
  // The store goes away while the server is running. The same registration that just gave 201 must
  // now give 503, and the later requests show that the server itself still answers.
  redis.Stop();
  const auto down = From(server.client().Post("/api/players", body, "application/json"));
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.body["error"], "store_unavailable");
  EXPECT_EQ(From(server.client().Get("/api/leaderboards/hard")).status, 503);
  EXPECT_EQ(From(server.client().Get("/api/health")).status, 503) << "health asks the store";
}

TEST(RemoteConfigTest, ServedFromTheFileAndReloadedWhenItChanges) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("gridfall-config-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto file = (dir / "config.json").string();
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the next request asks for it.
  auto write = [&](const std::string& text) { std::ofstream(file, std::ios::trunc) << text; };
  write(R"({"BannerAd":true,"InterstitialAd":true})");
  auto store = testing::FreshStore("sqlite");
  RunningServer server(*store, Unlimited(), file);
  // Each call is a new request with no wait after the write, so a change has to show in the very
  // next reply.
  auto config = [&] { return From(server.client().Get("/api/config")).body; };
  EXPECT_EQ(config(), json({{"BannerAd", true}, {"InterstitialAd", true}}));
  write(R"({"InterstitialAd":false})");
  // BannerAd is gone from the reply: a new file replaces the old settings and is not merged into
  // them.
  EXPECT_EQ(config(), json({{"InterstitialAd", false}}));
  write(R"({"InterstitialAd":tru)");  // a half-saved edit: the last good one stays
  EXPECT_EQ(config(), json({{"InterstitialAd", false}}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gridfall::server
