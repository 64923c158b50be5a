// The gridfall-server program: started on a free loopback port with each store, and its bad command lines.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/server/StoreFixture.h"
#include "tests/support/BotReport.h"
#include "tests/support/LocalServers.h"

namespace gridfall::server {
namespace {

using nlohmann::json;

// Starts the real server program as a child process for each case, talks to it over loopback and
// checks its answers and its exit status. Each test works in a scratch directory that SetUp makes
// and TearDown removes, so databases, certificates and configs of one test do not reach another.
// The tests that play a game use PlayOneGame to register a player and report a bot's replay, and
// the board's first row is then read with TopScore. On Redis a verifier worker has to run beside
// the server before a game is reported.
class ServerBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs on one machine apart, and the test name keeps the tests of one
    // run apart.
    dir = std::filesystem::temp_directory_path() / ("gridfall-server-" + std::to_string(getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  // Runs after the test body has returned, also after a failed ASSERT, so the body's local server
  // objects are destroyed before their files go.
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// Registers a player, reports a bot's Hard game and reads it back through the running program;
// returns the game's score.
std::int64_t PlayOneGame(int port, std::uint64_t seed) {
  const testing::BotReport game = testing::BotGame(GameMode::Hard, seed);
  httplib::Client client("127.0.0.1", port);
  const auto player = client.Post("/api/players", R"({"name":"Brisk Otter"})", "application/json");
  EXPECT_TRUE(player && player->status == 201);
  // EXPECT_TRUE does not leave the function, so this return keeps the code below from reading a
  // reply that never came.
  if (!player || player->status != 201) return -1;
  const std::string token = json::parse(player->body)["token"];
  const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
  const auto report = client.Post("/api/scores", bearer, game.Body(), "application/json");
  EXPECT_TRUE(report && report->status == 200);
  // This is the bot's own count, not a number taken from the reply, so comparing it with TopScore
  // checks what the server stored.
  return game.score;
}

// Gives -1 for no reply, a status other than 200 or an empty board. No valid score is negative, so
// -1 cannot pass for a real one.
std::int64_t TopScore(int port) {
  httplib::Client client("127.0.0.1", port);
  const auto board = client.Get("/api/leaderboards/hard");
  if (!board || board->status != 200) return -1;
  const auto entries = json::parse(board->body)["entries"];
  return entries.empty() ? -1 : entries[0]["score"].get<std::int64_t>();
}

TEST_F(ServerBinaryTest, SqliteFileKeepsTheBoardAcrossRestarts) {
  const std::string store = "sqlite:" + (dir / "board.db").string();
  std::int64_t score = -1;
  {
    local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, {"--store", store});
    ASSERT_TRUE(server.ready());
    score = PlayOneGame(server.port(), 7);
    // Stopping inside this scope ends the first process before the second one opens the same
    // database file.
    EXPECT_EQ(server.Stop(), 0) << "a polite kill ends the program cleanly";
  }
  local::LocalGridfallServer again(GRIDFALL_SERVER_BINARY, {"--store", store});
  ASSERT_TRUE(again.ready());
  // Nobody registers or reports with the second process, so a matching score can only have come
  // from the file.
  EXPECT_EQ(TopScore(again.port()), score);
}

TEST_F(ServerBinaryTest, RunsOnARealRedis) {
  auto& redis = testing::SharedRedis();
  ASSERT_TRUE(redis.ready());
  // The redis-server is shared by the whole run, and a higher score left on the hard board would
  // take the first row from this game.
  testing::FreshStore("redis");  // empties it
  local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, {"--store", redis.storeSpec()});
  local::LocalVerifier verifier(GRIDFALL_VERIFIER_BINARY, redis.port(), "binary", {});
  ASSERT_TRUE(server.ready() && verifier.ready());
  const std::int64_t score = PlayOneGame(server.port(), 12);
  EXPECT_EQ(TopScore(server.port()), score);
}

TEST_F(ServerBinaryTest, RedisPasswordComesFromTheEnvironment) {
  local::LocalRedis redis({"--requirepass", "s3cret-for-this-test"});
  ASSERT_TRUE(redis.ready());
  local::LocalGridfallServer refused(GRIDFALL_SERVER_BINARY, {"--store", redis.storeSpec()});
  EXPECT_FALSE(refused.ready());
  // Status 1 means the arguments were understood but the store could not be used; the table of bad
  // command lines below uses 2 for arguments that are refused.
  EXPECT_EQ(refused.Wait(5), 1);
  local::LocalVerifier refusedWorker(GRIDFALL_VERIFIER_BINARY, redis.port(), "refused", {});
  EXPECT_FALSE(refusedWorker.ready());
  // Child processes copy the environment when they start, so the variable must be set before the
  // two constructors and can be removed right after them.
  setenv("GRIDFALL_REDIS_PASSWORD", "s3cret-for-this-test", 1);
  // The server's listener for the workers' answers and the worker itself log in with it too.
  local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, {"--store", redis.storeSpec()});
  local::LocalVerifier verifier(GRIDFALL_VERIFIER_BINARY, redis.port(), "binary", {});
  unsetenv("GRIDFALL_REDIS_PASSWORD");
  ASSERT_TRUE(server.ready() && verifier.ready());
  // The score is not needed here: the expectations inside PlayOneGame already fail if the report
  // does not come back with 200.
  PlayOneGame(server.port(), 5);
}

TEST_F(ServerBinaryTest, ServesTlsAndAStaticDirectoryOnTheSameOrigin) {
  const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
  // With -nodes the key is written without a passphrase, so the server can load it with nobody
  // there to type one.
  local::LocalProcess openssl({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                               "-days", "1", "-subj", "/CN=localhost"});
  ASSERT_EQ(openssl.Wait(30), 0);
  std::filesystem::create_directories(dir / "web");
  // The temporary stream closes at the end of this statement, so the page is complete on disk
  // before the server starts.
  std::ofstream(dir / "web" / "index.html") << "<p>Gridfall</p>";
  local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, {"--store", "sqlite:" + (dir / "x.db").string(), "--cert",
                                                             cert, "--key", key, "--web", (dir / "web").string()});
  ASSERT_TRUE(server.ready());
  httplib::SSLClient client("127.0.0.1", server.port());
  client.enable_server_certificate_verification(false);  // our own throwaway certificate
  const auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, "<p>Gridfall</p>");
  const auto health = client.Get("/api/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  httplib::Client plain("127.0.0.1", server.port());
  EXPECT_FALSE(plain.Get("/api/health")) << "no plain HTTP on a TLS port";
}

TEST_F(ServerBinaryTest, BadCommandLinesStopWithAnError) {
  // The text stops after the colon, so it cannot be parsed as JSON.
  std::ofstream(dir / "broken.json") << "{\"BannerAd\":";
  const std::string broken = (dir / "broken.json").string();
  const std::string db = "sqlite:" + (dir / "x.db").string();
  const std::string closedRedis = "redis://127.0.0.1:" + std::to_string(local::FreeLoopbackPort());
  // Status 2 stands for options that are unknown, incomplete, unparsable or do not go together,
  // such as a certificate without a key. Status 1 stands for a store or web folder that cannot be
  // used.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"--bogus", "1"}, 2},
      {{"--threads", "many"}, 2},
      {{"--store"}, 2},
      {{"--cert", "a.pem"}, 2},
      {{"--store", db, "--config", broken}, 2},
      {{"--store", "postgres://x"}, 1},
      {{"--store", closedRedis}, 1},
      {{"--store", db, "--web", (dir / "absent").string()}, 1},
      {{"--store", db, "--verify", "stream"}, 2},
      {{"--verify", "later"}, 2},
  };
  for (const auto& [arguments, status] : cases) {
    // The row with a lone --store has no value, hence the size check; without it back() would
    // print the option twice.
    SCOPED_TRACE(arguments[0] + " " + (arguments.size() > 1 ? arguments.back() : ""));
    local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, arguments);
    EXPECT_FALSE(server.ready());
    EXPECT_EQ(server.Wait(5), status);
  }
  // The worker follows the same two statuses, and a SQLite store counts as a refused argument for
  // it.
  const std::pair<std::vector<std::string>, int> workerCases[] = {
      {{"--store", db}, 2},
      {{"--hold-report", "forever"}, 2},
      {{"--threads", "0"}, 2},
      {{"--store", closedRedis}, 1},
  };
  for (const auto& [arguments, status] : workerCases) {
    SCOPED_TRACE("gridfall-verifier " + arguments[0] + " " + arguments.back());
    std::vector<std::string> argv = {GRIDFALL_VERIFIER_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    local::LocalProcess worker(argv, "/dev/null");
    EXPECT_EQ(worker.Wait(5), status);
  }
}

}  // namespace
}  // namespace gridfall::server
