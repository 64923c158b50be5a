// Servers over one Redis share everything: players, boards, rate limits; reads may go to a replica.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/RedisStore.h"
#include "server/Tokens.h"
#include "tests/server/StoreFixture.h"
#include "tests/support/BotReport.h"
#include "tests/support/LocalServers.h"

namespace gridfall::server {
namespace {

using nlohmann::json;

// One command on a direct connection, for setting a scene up behind a store's back.
long long Integer(int port, const std::vector<std::string>& arguments) {
  redisContext* context = redisConnect("127.0.0.1", port);
  std::vector<const char*> pointers;
  for (const auto& argument : arguments) pointers.push_back(argument.c_str());
  auto* reply =
      static_cast<redisReply*>(redisCommandArgv(context, static_cast<int>(pointers.size()), pointers.data(), nullptr));
  // Anything but an integer reply gives -1, a lost connection included. PTTL also answers with a
  // negative number for a key that is missing or has no expiry, so one check for a value above 0
  // covers all these cases.
  const long long value = reply && reply->type == REDIS_REPLY_INTEGER ? reply->integer : -1;
  freeReplyObject(reply);
  redisFree(context);
  return value;
}

TEST(RedisSharing, TwoServersOverOneRedisAreOneServerToTheirClients) {
  auto& redis = testing::SharedRedis();
  ASSERT_TRUE(redis.ready());
  testing::FreshStore("redis");  // empties it
  // The process id keeps test runs that share a temporary directory out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("gridfall-sharing-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << R"({"InterstitialAd":false})";
  // At 0.001 tokens a second a new token takes 1000 seconds, so the burst of 3 is all this player
  // gets during the test. Both servers are given the very same arguments.
  const std::vector<std::string> arguments = {
      "--store",      redis.storeSpec(), "--config",      (dir / "config.json").string(),
      "--token-rate", "0.001",           "--token-burst", "3"};
  local::LocalGridfallServer a(GRIDFALL_SERVER_BINARY, arguments), b(GRIDFALL_SERVER_BINARY, arguments);
  // One worker for both: each answer finds its way back to the server that waits for it.
  local::LocalVerifier verifier(GRIDFALL_VERIFIER_BINARY, redis.port(), "sharing", {});
  ASSERT_TRUE(a.ready() && b.ready() && verifier.ready());
  httplib::Client toA("127.0.0.1", a.port()), toB("127.0.0.1", b.port());

  const auto player = toA.Post("/api/players", R"({"name":"Brisk Otter"})", "application/json");
  ASSERT_TRUE(player && player->status == 201);
  const httplib::Headers bearer = {
      {"Authorization", "Bearer " + json::parse(player->body)["token"].get<std::string>()}};
  const auto games = testing::BotGamesByScore(GameMode::Bomb, 3);
  auto report = [&](httplib::Client& client, const testing::BotReport& game) {
    const auto answer = client.Post("/api/scores", bearer, game.Body(), "application/json");
    // No answer at all becomes status 0, so a lost connection shows up as a wrong status and not
    // as a null dereference.
    return answer ? answer->status : 0;
  };
  // The reports go in the order 1, 2, 0. The score expected at the top, that of games[2], thus
  // comes neither first nor last, and neither "first wins" nor "last wins" would pass.
  EXPECT_EQ(report(toB, games[1]), 200) << "B knows the player A registered";
  EXPECT_EQ(report(toA, games[2]), 200);
  EXPECT_EQ(report(toB, games[0]), 200);
  // B took one token, A one and B one more, which makes 3. Had each server kept its own bucket, A
  // would have spent only one and would answer 200 here.
  EXPECT_EQ(report(toA, games[2]), 429) << "the token's burst of 3 is spent on both servers together";
  EXPECT_EQ(report(toB, games[2]), 429);

  const auto board = toB.Get("/api/leaderboards/bomb");
  ASSERT_TRUE(board);
  // The board is read from B although A took the report of games[2].
  EXPECT_EQ(json::parse(board->body)["entries"][0]["score"], games[2].score);
  const auto configA = toA.Get("/api/config"), configB = toB.Get("/api/config");
  ASSERT_TRUE(configA && configB);
  EXPECT_EQ(configA->body, configB->body);
  std::filesystem::remove_all(dir);
}

TEST(RedisSharing, RateLimitBucketsAreAtomicAndExpireWhenIdle) {
  auto& redis = testing::SharedRedis();
  ASSERT_TRUE(redis.ready());
  testing::FreshStore("redis");
  RedisStore first("127.0.0.1", redis.port()), second("127.0.0.1", redis.port());
  // The eight threads make 8 x 20 = 160 calls, four times the burst. At 0.5 a second the first
  // refilled token takes 2 seconds, so exactly 40 holds only while the race is shorter than that.
  const auto one = first.MakeRateLimiter("address", 0.5, 40);
  const auto other = second.MakeRateLimiter("address", 0.5, 40);
  // Many threads on two limiters race for one bucket: exactly the burst gets through.
  std::atomic<int> allowed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      // Odd threads use one store's limiter and even threads the other's, so the race runs between
      // two stores as well as between threads.
      for (int i = 0; i < 20; ++i) allowed += (t % 2 ? one : other)->Allow("127.0.0.9") ? 1 : 0;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(allowed.load(), 40);
  EXPECT_TRUE(one->Allow("127.0.0.10")) << "another key has its own bucket";
  const long long ttl = Integer(redis.port(), {"PTTL", "gridfall:rate:address:127.0.0.9"});
  EXPECT_GT(ttl, 0);
  // An empty bucket is full again after 40 / 0.5 = 80 seconds, or 80000 ms; the bound leaves one
  // second on top.
  EXPECT_LE(ttl, 81000) << "gone once it would be full again";

  // Address then token in one step: a spent address stops the request before the token pays.
  const auto address = first.MakeRateLimiter("address", 0.001, 1);
  // The two limiters come from different stores on the same Redis, and the pair must still be
  // charged as one step. The rates are so low that refill plays no part.
  const auto token = second.MakeRateLimiter("token", 0.001, 3);
  // The first call takes the address from 1 to 0 and the token from 3 to 2. The second is refused
  // by the address and must leave the token at 2, which the two single calls below then use up.
  EXPECT_TRUE(address->AllowBoth("127.0.0.20", *token, "hash"));
  EXPECT_FALSE(address->AllowBoth("127.0.0.20", *token, "hash"));
  EXPECT_TRUE(token->Allow("hash"));
  EXPECT_TRUE(token->Allow("hash"));
  EXPECT_FALSE(token->Allow("hash")) << "the token paid once, for the request its address let through";

  // SCRIPT FLUSH answers with a status, so the helper returns -1, which is ignored. The address
  // used next is new and its bucket full, so a refusal could not come from the limit.
  Integer(redis.port(), {"SCRIPT", "FLUSH"});
  EXPECT_TRUE(one->Allow("127.0.0.11")) << "a Redis that lost its scripts is handed the script again";
}

// The two Redis servers are not linked, so each holds only what was written to it. The player and
// the score of 730 are on the primary alone, and an entry of 5 is put on the other by hand.
TEST(RedisSharing, LeaderboardReadsGoToTheReplicaAndFallBackToThePrimary) {
  local::LocalRedis primary;
  auto replica = std::make_unique<local::LocalRedis>();
  ASSERT_TRUE(primary.ready() && replica->ready());
  StoreOptions options;
  options.readReplica = replica->storeSpec();
  RedisStore store(RedisTarget::Parse(primary.storeSpec()), options);
  const Player player = store.AddPlayer("Brisk Otter", Tokens::Hash("token"));
  store.ReportScore("hard", player.id, 730);
  // A "replica" that is not one shows where each read went.
  Integer(replica->port(), {"ZADD", "gridfall:board:hard", "-5", "000000000099"});
  // Both sides hold one entry, so this count cannot tell them apart; the scores below do. The
  // board keeps scores negated, which is why the -5 written by hand is read as 5.
  EXPECT_EQ(store.Count("hard"), 1);
  ASSERT_EQ(store.Top("hard", 10).size(), 1u);
  EXPECT_EQ(store.Top("hard", 10)[0].score, 5) << "read on the replica";
  // The player was ranked on the primary only, so an empty rank shows that this read went to the
  // replica too.
  EXPECT_FALSE(store.Rank("hard", player.id));
  EXPECT_TRUE(store.FindPlayer(Tokens::Hash("token"))) << "tokens are always checked on the primary";
  // The same store stays in use with its replica gone; it has to fall back by itself, without
  // being opened again.
  replica.reset();
  ASSERT_EQ(store.Top("hard", 10).size(), 1u);
  EXPECT_EQ(store.Top("hard", 10)[0].score, 730) << "the replica gone, the primary answers";
  EXPECT_EQ(store.Rank("hard", player.id)->score, 730);
}

}  // namespace
}  // namespace gridfall::server
