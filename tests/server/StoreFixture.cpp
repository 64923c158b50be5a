// Fresh stores for the server tests; the Redis one is emptied with FLUSHALL before each use.
#include "tests/server/StoreFixture.h"

#include <hiredis/hiredis.h>

#include "server/RedisStore.h"
#include "server/SqliteStore.h"

namespace gridfall::server::testing {

local::LocalRedis& SharedRedis() {
  static local::LocalRedis redis;
  return redis;
}

std::unique_ptr<Store> FreshStore(const std::string& kind) {
  if (kind == "sqlite") return std::make_unique<SqliteStore>(":memory:");
  auto& redis = SharedRedis();
  if (!redis.ready()) throw std::runtime_error("redis-server did not start");
  redisContext* context = redisConnect("127.0.0.1", redis.port());
  if (!context || context->err) throw std::runtime_error("cannot reach the test redis-server");
  freeReplyObject(redisCommand(context, "FLUSHALL"));
  redisFree(context);
  return std::make_unique<RedisStore>("127.0.0.1", redis.port());
}

}  // namespace gridfall::server::testing
