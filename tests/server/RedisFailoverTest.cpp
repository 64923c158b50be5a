// Three servers over Redis Sentinel: the primary is killed under load, a replica takes over, nothing
// acknowledged is lost.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "server/RedisStore.h"
#include "tests/server/ReportLoad.h"
#include "tests/support/LocalServers.h"

namespace gridfall::server {
namespace {

// True once `check` holds, false after `seconds`.
bool Eventually(const std::function<bool()>& check, double seconds = 30) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The check runs before the clock is read, so it is tried at least once, and a success found
  // just after the deadline still counts.
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The answer to one command as text: a status or string, an integer, or an array's length and first items.
std::vector<std::string> Ask(int port, const std::vector<std::string>& arguments) {
  redisContext* context = redisConnect("127.0.0.1", port);
  std::vector<const char*> pointers;
  for (const auto& argument : arguments) pointers.push_back(argument.c_str());
  // A connection that failed leaves the reply null and the list empty. Callers take an empty list
  // as "not yet", which lets them poll a server that is still starting or switching over.
  auto* reply = context && !context->err ? static_cast<redisReply*>(redisCommandArgv(
                                               context, static_cast<int>(pointers.size()), pointers.data(), nullptr))
                                         : nullptr;
  std::vector<std::string> words;
  // Only an array fills the list; a reply of another type, an error included, comes back empty.
  if (reply && reply->type == REDIS_REPLY_ARRAY) {
    for (std::size_t i = 0; i < reply->elements; ++i) {
      const redisReply* item = reply->element[i];
      words.push_back(item->type == REDIS_REPLY_STRING || item->type == REDIS_REPLY_STATUS
                          ? std::string(item->str, item->len)
                          : std::to_string(item->integer));
    }
  }
  freeReplyObject(reply);
  redisFree(context);
  return words;
}

// The order matters: the replica must be linked and the Sentinels must know the whole group before
// the servers start, and the load must be running before the primary dies.
TEST(RedisFailover, ServersFollowThePromotedReplicaAndLoseNoAcknowledgedReport) {
  local::LocalRedis primary;
  local::LocalRedis replica({"--replicaof", "127.0.0.1", std::to_string(primary.port())});
  ASSERT_TRUE(primary.ready() && replica.ready());
  ASSERT_TRUE(Eventually([&] {
    const auto role = Ask(replica.port(), {"ROLE"});
    // A replica answers ROLE with its role, the primary's address and port, the state of the link
    // and an offset, so item 3 is the link. The size check also covers the empty list of a failed
    // connection.
    return role.size() >= 4 && role[3] == "connected";
  }));
  std::vector<std::unique_ptr<local::LocalSentinel>> sentinels;
  std::string sentinelList;
  for (int i = 0; i < 3; ++i) {
    sentinels.push_back(std::make_unique<local::LocalSentinel>(primary.port(), "gridfall", 2));
    ASSERT_TRUE(sentinels.back()->ready());
    sentinelList += (i ? ",127.0.0.1:" : "127.0.0.1:") + std::to_string(sentinels.back()->port());
  }
  // A failover needs Sentinels that know the replica and one another.
  for (const auto& sentinel : sentinels) {
    ASSERT_TRUE(Eventually([&] {
      const auto primaryState = Ask(sentinel->port(), {"SENTINEL", "master", "gridfall"});
      // The reply is a flat list of field, value, field, value, hence the step of two. With three
      // Sentinels, each must report one replica and two others, since it does not count itself.
      for (std::size_t i = 0; i + 1 < primaryState.size(); i += 2) {
        if (primaryState[i] == "num-slaves" && primaryState[i + 1] != "1") return false;
        if (primaryState[i] == "num-other-sentinels" && primaryState[i + 1] != "2") return false;
      }
      return !primaryState.empty();
    }));
  }

  // Redis replicates asynchronously, so a primary can die with writes its replica never got. The
  // servers are therefore told to wait for one replica, without which an acknowledged report could
  // be lost in the switch.
  const std::vector<std::string> arguments = {"--store",         "redis-sentinel://" + sentinelList + "/gridfall",
                                              "--verify",        "inline",
                                              "--wait-replicas", "1",
                                              "--wait-timeout",  "1000",
                                              "--token-rate",    "0",
                                              "--address-rate",  "0"};
  std::vector<std::unique_ptr<local::LocalGridfallServer>> servers;
  std::vector<int> ports;
  for (int i = 0; i < 3; ++i) {
    servers.push_back(std::make_unique<local::LocalGridfallServer>(GRIDFALL_SERVER_BINARY, arguments));
    ASSERT_TRUE(servers.back()->ready());
    ports.push_back(servers.back()->port());
  }
  testing::ReportLoad load(ports, 12);
  ASSERT_TRUE(load.WaitForMoreReports(300));

  primary.Kill();
  ASSERT_TRUE(Eventually([&] {
    const auto address = Ask(sentinels[0]->port(), {"SENTINEL", "get-master-addr-by-name", "gridfall"});
    // The answer is an address and a port. Until the failover is done it still names the old
    // primary, so the port is what tells the two apart.
    return address.size() == 2 && address[1] == std::to_string(replica.port());
  })) << "the replica is promoted";
  // The old primary comes back and is made a replica of the new one, so writes can be waited for again.
  ASSERT_TRUE(primary.Restart());
  ASSERT_TRUE(load.WaitForMoreReports(300)) << "the servers go on by themselves";
  // The load adds up the reports of all three servers, so two of them could hide a third that is
  // stuck. Each one is therefore asked for a write of its own.
  for (const int port : ports) {
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Post("/api/players", R"({"name":"After Switch"})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 201) << "server on " << port;
  }
  // The store is opened on the promoted replica's own port, without Sentinel, so it shows what
  // that one Redis holds. Missing stops the load before it compares.
  RedisStore promoted("127.0.0.1", replica.port());
  EXPECT_EQ(load.Missing(promoted), std::vector<std::string>{});
}

}  // namespace
}  // namespace gridfall::server
