// The Redis store addresses a command line may give, and those it refuses before connecting anywhere.
#include <gtest/gtest.h>

#include "server/RedisPool.h"
#include "server/Store.h"

namespace gridfall::server {
namespace {

TEST(RedisTarget, ReadsAPlainAddressOrSentinelsAndAName) {
  const RedisTarget plain = RedisTarget::Parse("redis://127.0.0.1:6379");
  EXPECT_FALSE(plain.sentinel());
  EXPECT_EQ(plain.addresses, (std::vector<std::pair<std::string, int>>{{"127.0.0.1", 6379}}));
  const RedisTarget sentinels = RedisTarget::Parse("redis-sentinel://10.0.0.7:26379,sentinel-b:26380/gridfall");
  EXPECT_TRUE(sentinels.sentinel());
  EXPECT_EQ(sentinels.primaryName, "gridfall");
  EXPECT_EQ(sentinels.addresses,
            (std::vector<std::pair<std::string, int>>{{"10.0.0.7", 26379}, {"sentinel-b", 26380}}));

  // Each address breaks a rule: no host and port, no port, no host, port 0, a port above 65535, a
  // letter in the port, Sentinels without a primary name, an empty name, an empty entry after a
  // comma, and a scheme that is not accepted.
  for (const char* bad : {"redis://", "redis://host", "redis://:6379", "redis://host:0", "redis://host:65536",
                          "redis://host:63x9", "redis-sentinel://host:26379", "redis-sentinel://host:26379/",
                          "redis-sentinel://host:26379,/gridfall", "rediss://host:6379"}) {
    EXPECT_THROW(RedisTarget::Parse(bad), std::invalid_argument) << bad;
  }
}

// Each option is set on a StoreOptions of its own, so each must cause the refusal alone. The error
// is std::invalid_argument, as for an address that cannot be parsed.
TEST(RedisTarget, OptionsThatNeedRedisAreRefusedForSqlite) {
  StoreOptions replica;
  replica.readReplica = "redis://127.0.0.1:6380";
  EXPECT_THROW(OpenStore("sqlite::memory:", replica), std::invalid_argument);
  StoreOptions wait;
  wait.waitReplicas = 1;
  EXPECT_THROW(OpenStore("sqlite::memory:", wait), std::invalid_argument);
}

}  // namespace
}  // namespace gridfall::server
