// The API called as plain functions, with no socket: routing, errors, the health check and the log line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/RateLimiter.h"
#include "server/RequestLog.h"
#include "server/Tokens.h"
#include "tests/server/StoreFixture.h"
#include "tests/support/BotReport.h"

namespace gridfall::server {
namespace {

using nlohmann::json;

// A store whose every call fails, as one that lost its connection.
class UnreachableStore : public Store {
 public:
  // Each override throws the same text, so the outcome does not depend on which call the API makes
  // first, and the health test can look for that text in the log.
  Player AddPlayer(const std::string&, const std::string&) override { throw StoreError("connection refused"); }
  std::optional<Player> FindPlayer(const std::string&) override { throw StoreError("connection refused"); }
  ScoreOutcome ReportScore(const std::string&, const std::string&, std::int64_t) override {
    throw StoreError("connection refused");
  }
  std::vector<RankedEntry> Top(const std::string&, int) override { throw StoreError("connection refused"); }
  std::optional<RankedEntry> Rank(const std::string&, const std::string&) override {
    throw StoreError("connection refused");
  }
  std::int64_t Count(const std::string&) override { throw StoreError("connection refused"); }
  std::optional<std::string> KeptAnswer(const std::string&, const std::string&) override {
    throw StoreError("connection refused");
  }
  std::string KeepAnswer(const std::string&, const std::string&, const std::string&) override {
    throw StoreError("connection refused");
  }
};

// Each test gets a new store and an Api that is called directly, with its log lines collected in
// memory. Since gtest builds a new fixture for each test, players, scores, counters and log lines
// never carry over.
class ApiFunctionsTest : public ::testing::Test {
 protected:
  ApiRequest Post(const std::string& path, const std::string& body, const std::string& token = "") {
    ApiRequest request{"POST", path, {}, {}, body, "192.0.2.7"};
    // An empty token leaves the header out altogether, as registration needs.
    if (!token.empty()) request.headers["authorization"] = "Bearer " + token;
    return request;
  }
  ApiRequest Get(const std::string& path) { return ApiRequest{"GET", path, {}, {}, "", "192.0.2.7"}; }
  std::string Register(Api& on) {
    // A failed registration is recorded by the expectation but does not stop the test, as a
    // function returning a value cannot use a fatal assertion. The token is then empty or missing,
    // and later requests go out without one.
    const auto reply = on.Handle(Post("/api/players", R"({"name":"Brisk Otter"})"));
    EXPECT_EQ(reply.status, 201);
    return json::parse(reply.body).value("token", "");
  }

  std::unique_ptr<Store> store = testing::FreshStore("sqlite");
  RemoteConfigFile config{"", [](const std::string&) {}};
  // One limiter fills both limiter parameters of the Api, so the runs of requests below are not
  // cut short.
  RateLimiter unlimited{0, 1};
  Metrics metrics;
  std::vector<std::string> logged;
  // Declared last because it is built from the members above: they are constructed before it and
  // destroyed after it. The log callback writes to this fixture's list.
  Api api{*store, config, unlimited, unlimited, metrics, [this](const std::string& line) { logged.push_back(line); }};
};

TEST_F(ApiFunctionsTest, ScoreBodiesGetTheirDocumentedError) {
  const std::string token = Register(api);
  // The first two numbers are correct JSON but too large for a double, so they must count as a bad
  // score, not as a malformed body. 1e10 fits a double and is still refused. The last two are not
  // a single complete JSON value, which is the 400 case.
  const std::pair<const char*, std::pair<int, const char*>> cases[] = {
      {R"({"board":"classic","score":1e400})", {422, "invalid_score"}},
      {R"({"board":"classic","score":-1e400})", {422, "invalid_score"}},
      {R"({"board":"classic","score":1e10})", {422, "invalid_score"}},
      {R"({"board":"classic","score":12)", {400, "malformed_body"}},
      {R"({"board":"classic","score":12} trailing)", {400, "malformed_body"}},
  };
  for (const auto& [body, expected] : cases) {
    SCOPED_TRACE(body);
    const auto reply = api.Handle(Post("/api/scores", body, token));
    EXPECT_EQ(reply.status, expected.first);
    EXPECT_EQ(json::parse(reply.body)["error"], expected.second);
  }
  // No refused body may leave an entry behind. The valid report that follows uses the same token
  // and path, which shows that the refusals came from the bodies.
  EXPECT_EQ(store->Count("classic"), 0);
  EXPECT_EQ(api.Handle(Post("/api/scores", testing::BotGame(GameMode::Classic, 1).Body(), token)).status, 200);
}

TEST_F(ApiFunctionsTest, OnlyAScoreItsReplayMakesAgainRanks) {
  const std::string token = Register(api);
  const testing::BotReport game = testing::BotGame(GameMode::Classic, 3);
  // A null replay leaves the key out of the report instead of sending a JSON null.
  const auto body = [&](std::int64_t score, const nlohmann::json& replay, const std::string& board = "classic") {
    json report{{"board", board}, {"score", score}};
    if (!replay.is_null()) report["replay"] = replay;
    return report.dump();
  };
  // Three replays are derived from one finished game: without its last move it never reaches the
  // end, with one move more it goes on after the end, and the third names a slot that does not
  // exist in its second move.
  Replay cut = game.replay, beyond = game.replay, illegal = game.replay;
  cut.moves.pop_back();
  beyond.moves.push_back(beyond.moves.front());
  illegal.moves[1].slot = 7;
  // Each case changes one thing in a report that would otherwise rank, so the error names exactly
  // that. A score of 0 still needs a replay, 42 is not a string, and "AAAA" is valid base64 but
  // not a replay. The last case is a genuine classic game sent to another board.
  const std::pair<std::string, const char*> cases[] = {
      {body(game.score + 1, game.replay.ToBase64()), "score_mismatch"},
      {body(0, nullptr), "replay_required"},
      {body(game.score, 42), "invalid_replay"},
      {body(game.score, "not base64 at all!"), "invalid_replay"},
      {body(game.score, "AAAA"), "invalid_replay"},
      {body(game.score, cut.ToBase64()), "unfinished_replay"},
      {body(game.score, beyond.ToBase64()), "illegal_move"},
      {body(game.score, illegal.ToBase64()), "illegal_move"},
      {body(game.score, game.replay.ToBase64(), "hard"), "wrong_board"},
  };
  for (const auto& [report, error] : cases) {
    // Replays are long, so the trace shows only the start of the report.
    SCOPED_TRACE(report.substr(0, 80));
    // Cleared for each case, so that the single line expected below belongs to this request.
    logged.clear();
    const auto reply = api.Handle(Post("/api/scores", report, token));
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(json::parse(reply.body)["error"], error);
    EXPECT_FALSE(json::parse(reply.body)["message"].get<std::string>().empty());
    ASSERT_EQ(logged.size(), 1u) << "every refusal is logged";
    EXPECT_NE(logged[0].find(error), std::string::npos) << logged[0];
  }
  // Counts are not negative, so a sum of 0 means both boards are empty, including the one named in
  // the wrong-board case.
  EXPECT_EQ(store->Count("classic") + store->Count("hard"), 0);

  // Every mode's game ranks on its own board with the score it replays to.
  for (const GameMode mode : {GameMode::Classic, GameMode::Bomb, GameMode::Hard}) {
    const testing::BotReport played = testing::BotGame(mode, 5);
    const auto reply = api.Handle(Post("/api/scores", played.Body(), token));
    ASSERT_EQ(reply.status, 200) << reply.body;
    // The at call throws on an empty board, so a report that was accepted but not stored fails the
    // test too.
    EXPECT_EQ(store->Top(played.board, 1).at(0).score, played.score);
  }
}

TEST_F(ApiFunctionsTest, RoutesByMethodAndPath) {
  // A known path with the wrong method gives 404, the same answer as an unknown path.
  EXPECT_EQ(api.Handle(Get("/api/players")).status, 404) << "registration is a POST";
  EXPECT_EQ(api.Handle(Post("/api/leaderboards/classic", "")).status, 404);
  EXPECT_EQ(api.Handle(Get("/api/leaderboards/classic/more")).status, 404);
  EXPECT_EQ(api.Handle(Get("/api/leaderboards/zen")).status, 404);
  // An existing board without scores is a normal answer; only an unknown board name is a 404.
  EXPECT_EQ(api.Handle(Get("/api/leaderboards/bomb")).status, 200);
  for (const auto& [path, route] :
       std::vector<std::pair<std::string, std::string>>{{"/api/scores", "/api/scores"},
                                                        {"/api/leaderboards/anything", "/api/leaderboards/{board}"},
                                                        {"/api/secret", "other"},
                                                        {"/index.html", "other"}}) {
    // RouteOf does not check the board name and folds unknown paths into one label, so clients
    // cannot create new labels by inventing paths.
    EXPECT_EQ(Api::RouteOf(path), route) << path;
  }
}

TEST_F(ApiFunctionsTest, HealthAsksTheStore) {
  EXPECT_EQ(api.Handle(Get("/api/health")).body, R"({"ok":true})");

  UnreachableStore down;
  // This second Api shares the metrics and the log list with the fixture's own. The healthy
  // request above must add no store error, or the count below would not be 1.
  Api broken{down, config, unlimited, unlimited, metrics, [this](const std::string& line) { logged.push_back(line); }};
  const auto reply = broken.Handle(Get("/api/health"));
  EXPECT_EQ(reply.status, 503);
  EXPECT_EQ(json::parse(reply.body)["error"], "store_unavailable");
  ASSERT_FALSE(logged.empty());
  // The reply carries a general error code, while the exception's own text goes to the log for the
  // operator.
  EXPECT_NE(logged.back().find("connection refused"), std::string::npos);
  // The line break in the pattern makes the number exact; without it a count of 10 would match as
  // well.
  EXPECT_NE(metrics.Text().find("gridfall_store_errors_total 1\n"), std::string::npos);
}

TEST_F(ApiFunctionsTest, MetricsAreOpenUnlessTheOperatorSetAToken) {
  EXPECT_EQ(api.Handle(Get("/metrics")).status, 200);
  // The token is set on an Api that is already answering, and must apply from the next request on.
  api.RequireMetricsToken("operator-secret");
  const auto bearing = [&](const std::string& header) {
    ApiRequest request = Get("/metrics");
    // An empty string stands for no header at all, which is the first refused case.
    if (!header.empty()) request.headers["authorization"] = header;
    return api.Handle(request);
  };
  // The near misses are one character short, one too long, and the right token without its scheme,
  // so a prefix comparison or a bare token would be caught.
  for (const char* refused : {"", "Bearer operator-secre", "Bearer operator-secret2", "operator-secret"}) {
    const auto reply = bearing(refused);
    EXPECT_EQ(reply.status, 401) << refused;
    // The refusal must not repeat the token, neither the configured one nor what the client sent.
    EXPECT_EQ(reply.body.find("operator-secret"), std::string::npos);
  }
  const auto allowed = bearing("Bearer operator-secret");
  EXPECT_EQ(allowed.status, 200);
  EXPECT_NE(allowed.body.find("gridfall_store_errors_total"), std::string::npos);
}

TEST(RequestLogTest, OneLineWithClientBytesEscaped) {
  // 1.25 lies exactly between two printed values and rounds to the even digit, giving 1.2 and not
  // 1.3.
  EXPECT_EQ(RequestLog::Line("POST", "/api/scores", 200, 1.25, "127.0.0.1"), "POST /api/scores 200 1.2ms 127.0.0.1");
  // A path cannot start a line of its own nor hide its end.
  const std::string forged = RequestLog::Line("GET", "/x\nGET /api/health 200 0.1ms 10.0.0.1 \x1b[2J", 404, 0, "::1");
  EXPECT_EQ(forged.find('\n'), std::string::npos);
  EXPECT_EQ(forged.find('\x1b'), std::string::npos);
  // The expected ending is 14 characters long, so finding it at size - 14 means the line ends with
  // the real status, time and address, not with those in the path.
  EXPECT_EQ(forged.rfind(" 404 0.0ms ::1"), forged.size() - 14);
  // A path of 10000 characters must be shortened, so that one request cannot fill the log.
  EXPECT_LT(RequestLog::Line("GET", std::string(10000, 'a'), 404, 0, "::1").size(), 400u);
}

}  // namespace
}  // namespace gridfall::server
