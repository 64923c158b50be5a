// The Redis runs of gridfall-load: several server instances over one Redis, and a Sentinel failover.
#pragma once

#include <string>
#include <vector>

namespace gridfall::load {

struct RedisLoadSettings {
  double seconds = 5;
  int clients = 32;
  std::vector<int> instances = {1, 3};
  std::string server;
  // The score reports the scale mode sends, one set after the other: "short" (the quickest games the
  // simple bot plays, some 15 moves), "first" (its first games, some 30 moves) and "long" (the
  // open-board bot's, some 300 moves, as a good player's).
  std::vector<std::string> games = {"short", "first", "long"};
  int workers = -1;  // the servers' --workers; -1 leaves their default
};

// redis-benchmark's ZADD on a fresh Redis, then score reports and top-10 reads through each count of
// instances in turn, the rate limits kept in Redis; prints the figures and their targets.
bool LoadRedisScale(const RedisLoadSettings& settings);
// A primary, a replica, three Sentinels and the last count of instances; the primary is killed a third
// of the way in. Prints what the clients saw every 100 ms and whether an acknowledged report was lost.
bool LoadRedisFailover(const RedisLoadSettings& settings);

}  // namespace gridfall::load
