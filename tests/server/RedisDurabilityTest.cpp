// What a Redis store promises: it refuses a Redis that would forget, and keeps what it acknowledged.
#include <gtest/gtest.h>

#include "server/RedisStore.h"
#include "tests/server/ReportLoad.h"
#include "tests/support/LocalServers.h"

namespace gridfall::server {
namespace {

// Each refused case opens the same Redis twice: the default options must throw a StoreError, then
// allowVolatile alone must let it through. An accepted case, marked by a null refusal, is opened
// once with the defaults.
TEST(RedisDurability, ARedisThatWouldLoseAcknowledgedWritesIsRefusedUnlessAllowed) {
  struct Case {
    std::vector<std::string> redis;
    const char* refusal;  // nullptr: accepted
  };
  const Case cases[] = {
      {{"--appendonly", "no"}, "appendonly no"},
      {{"--appendonly", "no", "--save", "60 1"}, "appendonly no"},  // snapshots lose the last minute
      {{"--appendfsync", "no"}, "appendfsync no"},
      {{"--appendfsync", "everysec"}, nullptr},
      {{"--appendfsync", "always"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redis.back());
    local::LocalRedis redis(c.redis);
    ASSERT_TRUE(redis.ready());
    if (!c.refusal) {
      EXPECT_NO_THROW(OpenStore(redis.storeSpec()));
      continue;
    }
    try {
      OpenStore(redis.storeSpec());
      // Reached only if OpenStore returned. The failure is recorded without throwing or returning,
      // so the allowVolatile half of the case still runs.
      ADD_FAILURE() << "opened";
    } catch (const StoreError& refused) {
      // The message must name both the setting at fault and the flag that lifts the refusal, so
      // whoever starts the server can act on it.
      EXPECT_NE(std::string(refused.what()).find(c.refusal), std::string::npos) << refused.what();
      EXPECT_NE(std::string(refused.what()).find("--allow-volatile-store"), std::string::npos) << refused.what();
    }
    StoreOptions allowed;
    allowed.allowVolatile = true;
    EXPECT_NO_THROW(OpenStore(redis.storeSpec(), allowed));
  }
}

TEST(RedisDurability, TheProgramStopsOnAVolatileRedisAndStartsWhenTold) {
  local::LocalRedis redis({"--appendonly", "no"});
  ASSERT_TRUE(redis.ready());
  local::LocalGridfallServer refused(GRIDFALL_SERVER_BINARY, {"--store", redis.storeSpec()});
  EXPECT_FALSE(refused.ready());
  EXPECT_EQ(refused.Wait(5), 1);
  // The same Redis, still running with appendonly no, is used again, so the flag is the only thing
  // that differs from the refused start.
  local::LocalGridfallServer told(GRIDFALL_SERVER_BINARY, {"--store", redis.storeSpec(), "--allow-volatile-store"});
  EXPECT_TRUE(told.ready());
}

TEST(RedisDurability, EveryAcknowledgedReportSurvivesRedisBeingKilledUnderLoad) {
  // Inline, and through the stream with a worker that must find Redis again too.
  for (const std::string verify : {"inline", "stream"}) {
    SCOPED_TRACE(verify);
    local::LocalRedis redis({"--appendfsync", "always"});
    ASSERT_TRUE(redis.ready());
    // All 16 clients come from one address. A 429 from a limiter would count as a failed request,
    // and the later check on failedRequests would no longer show that Redis went.
    local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, {"--store", redis.storeSpec(), "--verify", verify,
                                                               "--token-rate", "0", "--address-rate", "0"});
    std::unique_ptr<local::LocalVerifier> worker;
    if (verify == "stream")
      worker = std::make_unique<local::LocalVerifier>(GRIDFALL_VERIFIER_BINARY, redis.port(), "durable",
                                                      std::vector<std::string>{}, "/dev/null");
    ASSERT_TRUE(server.ready() && (!worker || worker->ready()));
    testing::ReportLoad load({server.port()}, 16);
    ASSERT_TRUE(load.WaitForMoreReports(300));
    redis.Kill();
    const long beforeRestart = load.acknowledgedReports();
    ASSERT_TRUE(redis.Restart());
    // The count starts at this call, after the restart, so the 300 reports gathered before the
    // kill do not help to reach it.
    ASSERT_TRUE(load.WaitForMoreReports(300)) << "the server reconnects by itself";
    load.Stop();
    EXPECT_GT(load.failedRequests(), 0) << "the load did see Redis go";
    // Redis is read directly, past the server, so the comparison is with what Redis kept and not
    // with what the server says.
    RedisStore store("127.0.0.1", redis.port());
    EXPECT_EQ(load.Missing(store), std::vector<std::string>{});
    EXPECT_GT(load.acknowledgedReports(), beforeRestart);
  }
}

}  // namespace
}  // namespace gridfall::server
