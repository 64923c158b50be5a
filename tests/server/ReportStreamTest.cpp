// Reports verified by gridfall-verifier workers through the Redis stream: the answers, once-only
// ranking, a missing worker and a worker killed in the middle of a report.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/support/BotReport.h"
#include "tests/support/LocalServers.h"

namespace gridfall::server {
namespace {

using nlohmann::json;

// Status 0 with a null body means that the server gave no answer at all.
struct Answer {
  int status = 0;
  json body;
};

// One player on one server: registers, reports, reads its boards.
class Client {
 public:
  // The constructor registers the player but cannot report a failure. It leaves the headers empty
  // instead, so a test has to check registered() before it relies on any answer.
  explicit Client(int port) : http_("127.0.0.1", port) {
    http_.set_read_timeout(60);
    const auto player = http_.Post("/api/players", R"({"name":"Brisk Otter"})", "application/json");
    if (player && player->status == 201)
      bearer_ = {{"Authorization", "Bearer " + json::parse(player->body)["token"].get<std::string>()}};
  }
  // Another connection of the same player.
  Client(int port, const Client& same) : http_("127.0.0.1", port), bearer_(same.bearer_) { http_.set_read_timeout(60); }
  bool registered() const { return !bearer_.empty(); }

  Answer Report(const std::string& body) {
    const auto answer = http_.Post("/api/scores", bearer_, body, "application/json");
    if (!answer) return {};
    // With exceptions turned off, a body that is not JSON gives a discarded value, so the test
    // fails on its comparisons and not on a throw inside this helper.
    return {answer->status, json::parse(answer->body, nullptr, false)};
  }
  json Board(const std::string& board) {
    // The player's token goes along because the board's "me" entry is about whoever asks.
    const auto answer = http_.Get("/api/leaderboards/" + board, bearer_);
    return answer ? json::parse(answer->body, nullptr, false) : json();
  }

 private:
  httplib::Client http_;
  httplib::Headers bearer_;
};

// The id is what makes two reports copies of each other, so a test that resends a report must send
// the same id again, and rounds that are independent need different ones.
std::string WithId(const testing::BotReport& game, const std::string& id) {
  json body = json::parse(game.Body());
  body["id"] = id;
  return body.dump();
}

// One last check follows the deadline, so a condition that came true during the final sleep still
// passes, and a limit of 0 seconds means a single check.
template <typename Check>
bool Eventually(Check check, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return check();
}

// GoogleTest builds a new fixture for each test, so each one starts with its own Redis, without
// boards, ids or pending reports from another. Servers and workers are locals of the test body and
// are gone before that Redis is.
class ReportStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(redis.ready());
    dir = std::filesystem::temp_directory_path() / ("gridfall-stream-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // No --verify is passed, so these servers hand reports to the stream, and a test that wants them
  // answered must start a verifier as well. The limits are set to 0 because the tests repeat
  // reports quickly.
  std::unique_ptr<local::LocalGridfallServer> StartServer(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--store", redis.storeSpec(), "--token-rate", "0", "--address-rate", "0"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return std::make_unique<local::LocalGridfallServer>(GRIDFALL_SERVER_BINARY, arguments);
  }
  // The name serves twice: it names the worker in Redis and its log file. A worker "late" writes
  // late.log, which Log("late") reads.
  std::unique_ptr<local::LocalVerifier> StartVerifier(const std::string& name, std::vector<std::string> extra = {}) {
    return std::make_unique<local::LocalVerifier>(GRIDFALL_VERIFIER_BINARY, redis.port(), name, extra,
                                                  (dir / (name + ".log")).string());
  }
  // A log that does not exist yet reads as an empty string, so a test can poll for a line before
  // the worker has written anything.
  std::string Log(const std::string& name) {
    std::ifstream file(dir / (name + ".log"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  local::LocalRedis redis;
  std::filesystem::path dir;
};

TEST_F(ReportStreamTest, TheStreamAnswersEveryReportAsTheInlinePathDoes) {
  // The inline server gets a Redis of its own. On a shared one, the same game sent down both paths
  // would meet on one board.
  local::LocalRedis inlineRedis;
  ASSERT_TRUE(inlineRedis.ready());
  local::LocalGridfallServer inlineServer(
      GRIDFALL_SERVER_BINARY,
      {"--store", inlineRedis.storeSpec(), "--verify", "inline", "--token-rate", "0", "--address-rate", "0"});
  const auto server = StartServer();
  const auto verifier = StartVerifier("answers");
  ASSERT_TRUE(inlineServer.ready() && server->ready() && verifier->ready());

  const testing::BotReport game = testing::BotGame(GameMode::Bomb, 3);
  json forged = json::parse(game.Body());
  // Each bad report is the valid game with one thing changed, so the expected code can only come
  // from that change: a score 10 too high, no replay, or an unknown board.
  forged["score"] = game.score + 10;
  json unproven = json::parse(game.Body());
  unproven.erase("replay");
  json unknownBoard = json::parse(game.Body());
  unknownBoard["board"] = "tumble";
  const struct {
    std::string body;
    int status;
    std::string code;
  } cases[] = {
      {forged.dump(), 422, "score_mismatch"},
      {unproven.dump(), 422, "replay_required"},
      {unknownBoard.dump(), 422, "invalid_board"},
      {game.Body(), 200, ""},
  };
  Client streamed(server->port()), inlined(inlineServer.port());
  ASSERT_TRUE(streamed.registered() && inlined.registered());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.empty() ? "proven" : c.code);
    const Answer fromStream = streamed.Report(c.body), fromInline = inlined.Report(c.body);
    EXPECT_EQ(fromStream.status, c.status);
    EXPECT_EQ(fromStream.status, fromInline.status);
    // Whole bodies are compared, not just status and code, so a field that only one of the two
    // paths fills in is noticed as well.
    EXPECT_EQ(fromStream.body, fromInline.body);
    if (!c.code.empty()) {
      EXPECT_EQ(fromStream.body["error"], c.code);
    }
  }
  // The refused reports went first and must have left no trace: a forged score that slipped
  // through would stand above this one.
  EXPECT_EQ(streamed.Board("bomb")["entries"][0]["score"], game.score);
  const std::string log = Log("answers");
  EXPECT_NE(log.find("score refused: player "), std::string::npos) << log;
  EXPECT_NE(log.find("score_mismatch"), std::string::npos) << "the refusal is logged by the worker";
}

TEST_F(ReportStreamTest, AReportSentTwiceRanksOnce) {
  const auto server = StartServer();
  // Several threads let one worker take up both copies at the same time; with a single thread they
  // would simply follow one another.
  const auto verifier = StartVerifier("twice", {"--threads", "4"});
  ASSERT_TRUE(server->ready() && verifier->ready());
  const testing::BotReport game = testing::BotGame(GameMode::Classic, 8);
  // Each round registers a new player and uses its own id, so the second cannot be answered from
  // the first. That is also why the board ends with two rows.
  for (const bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce ? "both at once" : "one after the other");
    Client client(server->port()), sameClient(server->port(), client);
    ASSERT_TRUE(client.registered());
    const std::string body = WithId(game, atOnce ? "report-at-once" : "report-in-turn");
    Answer first, second;
    if (atOnce) {
      // Two connections of the same player, so that both copies are in the stream together.
      auto other = std::async(std::launch::async, [&] { return sameClient.Report(body); });
      second = client.Report(body);
      first = other.get();
    } else {
      first = client.Report(body);
      second = client.Report(body);
    }
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body["improved"], true);
    // The second answer must say improved as well. Ranking the same score again would give false,
    // so equal bodies show that the copy got the first result back. This also makes it unimportant
    // which of two simultaneous copies was taken up first.
    EXPECT_EQ(second.body, first.body) << "the copy answers as the first report did";
  }
  // The reader registers as a third player but reports nothing, so it adds no row to the total.
  Client reader(server->port());
  EXPECT_EQ(reader.Board("classic")["total"], 2) << "one row for each of the two players";
  EXPECT_EQ(local::PendingReports(redis.port()), 0);
}

TEST_F(ReportStreamTest, WithoutAWorkerTheReportAnswers503AndItsRetryCountsOnce) {
  // The short timeout makes the server give up after half a second, so the 503 comes quickly while
  // the report itself stays in the stream.
  const auto server = StartServer({"--verify-timeout", "0.5"});
  ASSERT_TRUE(server->ready());
  Client client(server->port());
  ASSERT_TRUE(client.registered());
  const testing::BotReport game = testing::BotGame(GameMode::Hard, 4);
  const std::string body = WithId(game, "report-while-down");
  const Answer unanswered = client.Report(body);
  EXPECT_EQ(unanswered.status, 503);
  EXPECT_EQ(unanswered.body["error"], "verification_timeout");

  // The report waited in the stream; the worker that comes ranks it, and the retry finds that answer.
  const auto verifier = StartVerifier("late");
  ASSERT_TRUE(verifier->ready());
  Answer retried;
  // A retry may time out with 503 again while the worker is still busy. Every try carries the same
  // id, so however many are sent, the board ends with one row.
  ASSERT_TRUE(Eventually([&] {
    retried = client.Report(body);
    return retried.status == 200;
  }));
  EXPECT_EQ(retried.body["score"], game.score);
  // The retry reports an improvement although the score is already ranked by then, because it is
  // given the answer of the first ranking.
  EXPECT_EQ(retried.body["improved"], true);
  EXPECT_EQ(client.Board("hard")["total"], 1);
  EXPECT_TRUE(Eventually([&] { return local::PendingReports(redis.port()) == 0; }));
}

// The worker is held at one stage of a report and killed there; another must finish it, once.
TEST_F(ReportStreamTest, AWorkerKilledMidReportLosesNothing) {
  // The server has to go on waiting while one worker is killed and another takes over; with a
  // short timeout the client would get a 503 in the middle of the round.
  const auto server = StartServer({"--verify-timeout", "60"});
  ASSERT_TRUE(server->ready());
  // The seed is raised before use, so the two rounds play the games of seeds 21 and 22.
  std::uint64_t seed = 20;
  for (const std::string stage : {"claimed", "ranked"}) {
    SCOPED_TRACE("killed once the report was " + stage);
    // With one thread the worker has a single consumer, the name with "-0" added, which is the one
    // asked about below.
    auto doomed = StartVerifier("doomed-" + stage, {"--threads", "1", "--hold-report", stage});
    ASSERT_TRUE(doomed->ready());
    Client client(server->port());
    ASSERT_TRUE(client.registered());
    const testing::BotReport game = testing::BotGame(GameMode::Classic, ++seed);
    // The report cannot return while the worker holds it, so it is sent from another thread. That
    // thread uses client and game by reference; a future from std::async waits for its thread when
    // destroyed, so even an early exit from the test leaves them alive long enough.
    auto answer = std::async(std::launch::async, [&] { return client.Report(WithId(game, "report-" + stage)); });

    // This log line is the sign that the worker has reached the stage. Killed any earlier, it
    // might not have taken the report at all.
    ASSERT_TRUE(Eventually([&] { return Log("doomed-" + stage).find("holding report") != std::string::npos; }));
    // The report was delivered to this consumer but not yet acknowledged, so Redis keeps it as
    // pending under that name even once the worker is dead. That is what lets another worker find
    // it.
    EXPECT_EQ(local::PendingReports(redis.port(), "doomed-" + stage + "-0"), 1);
    Client reader(server->port(), client);
    // Held at "claimed", the player has no row yet; held at "ranked", the row is there although
    // the client still has no answer. The second is the harder case, as the next worker must not
    // rank the report again.
    EXPECT_EQ(reader.Board("classic")["me"].is_null(), stage == "claimed");
    doomed->Kill();

    const auto heir = StartVerifier("heir-" + stage, {"--claim-idle", "200"});
    ASSERT_TRUE(heir->ready());
    // The limit is below the server's 60 seconds, so a report that nobody takes over fails here
    // and does not turn into a timeout answer.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const Answer got = answer.get();
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body["score"], game.score);
    EXPECT_EQ(got.body["improved"], true) << "ranked once: a second ranking would not improve";
    const json board = reader.Board("classic");
    EXPECT_EQ(board["me"]["score"], game.score);
    EXPECT_TRUE(Eventually([&] { return local::PendingReports(redis.port()) == 0; }));
    // The heir has to be gone before the next round starts, or it could take the next report
    // before the worker that is meant to be killed with it.
    heir->Stop();
    // Each round leaves its player one row.
    EXPECT_EQ(board["total"], stage == "ranked" ? 2 : 1);
  }
}

}  // namespace
}  // namespace gridfall::server
