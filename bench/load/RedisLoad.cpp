// Redis runs of gridfall-load: servers over one Redis beside redis-benchmark's ZADD, and a Sentinel
// failover under load that reports what the clients saw during the switch.
#include "bench/load/RedisLoad.h"

#include <hiredis/hiredis.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/load/LoadFigures.h"
#include "tests/support/BotReport.h"
#include "tests/support/LocalServers.h"

namespace gridfall::load {

namespace {

using Clock = std::chrono::steady_clock;
using gridfall::local::LocalGridfallServer;
using gridfall::local::LocalRedis;

// Limits high enough never to refuse the load, so that every request still runs the limiter.
const std::vector<std::string> kLimitsThatNeverRefuse = {"--token-rate",   "1e9", "--token-burst",   "1e9",
                                                         "--address-rate", "1e9", "--address-burst", "1e9"};

// The servers' request lines go to a file, so that the figure is the server's and not the terminal's.
std::string RequestLogFile() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("gridfall-load-requests-" + std::to_string(getpid()) + ".log"))
          .string();
  return path;
}

std::vector<std::string> ServerArguments(const RedisLoadSettings& settings, const std::string& spec, int instances) {
  // The server's own throughput: reports verified inline (the stream has a run of its own).
  std::vector<std::string> arguments = {"--store",       spec,
                                        "--verify",      "inline",
                                        "--threads",     std::to_string(settings.clients / instances + 8),
                                        "--request-log", RequestLogFile()};
  arguments.insert(arguments.end(), kLimitsThatNeverRefuse.begin(), kLimitsThatNeverRefuse.end());
  if (settings.workers >= 0) arguments.insert(arguments.end(), {"--workers", std::to_string(settings.workers)});
  return arguments;
}

// Registers a player through `client`, trying again for a while (a burst of clients starting at
// once can overflow a small listen queue); the token, or empty.
std::string Register(httplib::Client& client, const std::string& name) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const auto player = client.Post("/api/players", "{\"name\":\"" + name + "\"}", "application/json");
    if (player && player->status == 201) return nlohmann::json::parse(player->body)["token"].get<std::string>();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}

// Reports the server can prove: a few bot games of each board, sent over and over.
const std::vector<gridfall::server::testing::BotReport>& ProvableGames(gridfall::GameMode mode) {
  static const auto games = [] {
    std::vector<std::vector<gridfall::server::testing::BotReport>> all(4);
    for (const auto each : {gridfall::GameMode::Classic, gridfall::GameMode::Bomb, gridfall::GameMode::Hard})
      all[static_cast<int>(each)] = gridfall::server::testing::BotGamesByScore(each, 8);
    return all;
  }();
  return games[static_cast<int>(mode)];
}

// Report bodies for the scale mode, made once: every one a whole game the server proves.
struct ReportBodies {
  std::string kind;
  std::vector<std::string> bodies[4];  // by GameMode
  double moves = 0, bytes = 0;         // per body, on average
};

// "short": the quickest of the first-fit bot's first 400 games of each board; "first": its first games
// with different scores (what the load tool sent before); "long": the open-board bot's games, some 300
// moves as a good player's.
const ReportBodies& BodiesOf(const std::string& kind) {
  static std::mutex mutex;
  static std::map<std::string, ReportBodies> made;
  std::lock_guard lock(mutex);
  if (const auto found = made.find(kind); found != made.end()) return found->second;
  ReportBodies& sent = made[kind];
  sent.kind = kind;
  for (const auto mode : {gridfall::GameMode::Classic, gridfall::GameMode::Bomb, gridfall::GameMode::Hard}) {
    std::vector<gridfall::server::testing::BotReport> games;
    if (kind == "short") {
      for (std::uint64_t seed = 1; seed <= 400; ++seed) games.push_back(gridfall::server::testing::BotGame(mode, seed));
      std::sort(games.begin(), games.end(),
                [](const auto& a, const auto& b) { return a.replay.moves.size() < b.replay.moves.size(); });
      games.resize(8);
    } else if (kind == "long") {
      for (std::uint64_t seed = 1; seed <= 8; ++seed)
        games.push_back(gridfall::server::testing::LongBotGame(mode, seed));
    } else {
      games = ProvableGames(mode);
    }
    for (const auto& game : games) {
      sent.bodies[static_cast<int>(mode)].push_back(game.Body());
      sent.moves += static_cast<double>(game.replay.moves.size()) / 24;
      sent.bytes += static_cast<double>(sent.bodies[static_cast<int>(mode)].back().size()) / 24;
    }
  }
  return sent;
}

// The clients' two phases, reports then reads, against `ports` (client c on ports[c % size]).
std::pair<Figures, Figures> RunClients(const RedisLoadSettings& settings, const std::vector<int>& ports,
                                       const ReportBodies& sent) {
  const int clients = settings.clients;
  std::vector<Phase> reports(clients), reads(clients);
  std::barrier phases(clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const std::string token = Register(client, "Load " + std::to_string(c));
      const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
      const char* boards[] = {"classic", "bomb", "hard"};
      phases.arrive_and_wait();
      Drive(reports[c], settings.seconds, [&](long i) {
        const gridfall::GameMode modes[] = {gridfall::GameMode::Classic, gridfall::GameMode::Bomb,
                                            gridfall::GameMode::Hard};
        const std::string& body = sent.bodies[static_cast<int>(modes[i % 3])][static_cast<std::size_t>(i / 3 + c) % 8];
        const auto result = client.Post("/api/scores", bearer, body, "application/json");
        return result && result->status == 200;
      });
      phases.arrive_and_wait();
      Drive(reads[c], settings.seconds, [&](long i) {
        const auto result = client.Get((std::string("/api/leaderboards/") + boards[i % 3] + "?limit=10").c_str());
        return result && result->status == 200;
      });
    });
  }
  for (auto& thread : threads) thread.join();
  return {Summarise(reports, settings.seconds), Summarise(reads, settings.seconds)};
}

// redis-benchmark's ZADD rate with `clients` connections on the Redis at `port`; 0 when it did not run.
double RedisBenchmarkZadd(int port, int clients) {
  const std::string command = "redis-benchmark -h 127.0.0.1 -p " + std::to_string(port) + " -c " +
                              std::to_string(clients) + " -n 300000 -t zadd -q --csv 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  char line[512];
  double rate = 0;
  while (std::fgets(line, sizeof line, pipe)) {
    // "ZADD","91240.50",... (the header line has no number)
    const std::string text = line;
    const auto comma = text.find("\",\"");
    if (text.rfind("\"ZADD", 0) == 0 && comma != std::string::npos) rate = std::atof(text.c_str() + comma + 3);
  }
  pclose(pipe);
  return rate;
}

}  // namespace

bool LoadRedisScale(const RedisLoadSettings& settings) {
  LocalRedis redis;
  if (!redis.ready()) {
    std::fprintf(stderr, "gridfall-load: redis-server did not start\n");
    return false;
  }
  for (const auto& kind : settings.games) {
    const ReportBodies& sent = BodiesOf(kind);
    // Beside each set of figures, so that both saw the machine as it was.
    const double zadd = RedisBenchmarkZadd(redis.port(), settings.clients);
    std::printf(
        "\n%d clients on loopback, %.1f s per operation, rate limits in Redis; %s games: %.0f moves and %.0f bytes a "
        "report on average\n",
        settings.clients, settings.seconds, kind.c_str(), sent.moves, sent.bytes);
    std::printf("%-11s %-14s %9s %11s %9s %9s %7s\n", "store", "operation", "requests", "requests/s", "p50 ms",
                "p99 ms", "errors");
    std::vector<std::pair<int, double>> rates;
    for (const int instances : settings.instances) {
      std::vector<std::unique_ptr<LocalGridfallServer>> servers;
      std::vector<int> ports;
      for (int i = 0; i < instances; ++i) {
        servers.push_back(std::make_unique<LocalGridfallServer>(
            settings.server, ServerArguments(settings, redis.storeSpec(), instances)));
        if (!servers.back()->ready()) {
          std::fprintf(stderr, "gridfall-load: %s did not start\n", settings.server.c_str());
          return false;
        }
        ports.push_back(servers.back()->port());
      }
      const auto [reported, read] = RunClients(settings, ports, sent);
      const std::string label = "redis x" + std::to_string(instances);
      Print(label, 11, "score report", reported);
      Print(label, 11, "top-10 read", read);
      rates.push_back({instances, reported.perSecond});
      if (instances == 1) {
        const bool met = zadd > 0 && reported.perSecond >= zadd / 2 && reported.p99 < 10 && reported.errors == 0;
        std::printf(
            "redis-benchmark -t zadd -c %d on the same Redis: %.0f/s; target (>= %.0f reports/s, p99 < 10 ms, "
            "rate limits in Redis, %s games): %s\n",
            settings.clients, zadd, zadd / 2, kind.c_str(), met ? "met" : "MISSED");
      }
    }
    for (const auto& [instances, rate] : rates) {
      if (instances == 1 || rates.front().first != 1) continue;
      const double ratio = rate / rates.front().second;
      std::printf("%d instances / 1 instance, score reports of %s games: %.2fx; target (>= 2x for 3): %s\n", instances,
                  kind.c_str(), ratio,
                  instances < 3 ? "n/a"
                  : ratio >= 2  ? "met"
                                : "MISSED");
    }
  }
  std::filesystem::remove(RequestLogFile());
  return true;
}

namespace {

// The words of one Redis or Sentinel answer (an array's items, or the one string).
std::vector<std::string> Ask(int port, const std::vector<std::string>& arguments) {
  redisContext* context = redisConnect("127.0.0.1", port);
  std::vector<const char*> pointers;
  for (const auto& argument : arguments) pointers.push_back(argument.c_str());
  auto* reply = context && !context->err ? static_cast<redisReply*>(redisCommandArgv(
                                               context, static_cast<int>(pointers.size()), pointers.data(), nullptr))
                                         : nullptr;
  std::vector<std::string> words;
  if (reply && reply->type == REDIS_REPLY_ARRAY) {
    for (std::size_t i = 0; i < reply->elements; ++i) {
      const redisReply* item = reply->element[i];
      words.push_back(item->str ? std::string(item->str, item->len) : std::to_string(item->integer));
    }
  }
  freeReplyObject(reply);
  redisFree(context);
  return words;
}

bool Eventually(const std::function<bool()>& check, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!check()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

// A primary, a replica, three Sentinels and the servers; the primary is killed a third of the way in.
bool LoadRedisFailover(const RedisLoadSettings& settings) {
  LocalRedis primary;
  LocalRedis replica({"--replicaof", "127.0.0.1", std::to_string(primary.port())});
  if (!primary.ready() || !replica.ready()) return false;
  std::vector<std::unique_ptr<gridfall::local::LocalSentinel>> sentinels;
  std::string list;
  for (int i = 0; i < 3; ++i) {
    sentinels.push_back(std::make_unique<gridfall::local::LocalSentinel>(primary.port(), "gridfall", 2));
    if (!sentinels.back()->ready()) return false;
    list += (i ? ",127.0.0.1:" : "127.0.0.1:") + std::to_string(sentinels.back()->port());
  }
  for (const auto& sentinel : sentinels) {
    const bool known = Eventually(
        [&] {
          const auto state = Ask(sentinel->port(), {"SENTINEL", "master", "gridfall"});
          int found = 0;
          for (std::size_t i = 0; i + 1 < state.size(); i += 2) {
            found += (state[i] == "num-slaves" && state[i + 1] == "1") ||
                     (state[i] == "num-other-sentinels" && state[i + 1] == "2");
          }
          return found == 2;
        },
        60);
    if (!known) {
      std::fprintf(stderr, "gridfall-load: the Sentinels did not find each other and the replica\n");
      return false;
    }
  }
  const int instances = std::max(settings.instances.back(), 1);
  std::vector<std::string> arguments = ServerArguments(settings, "redis-sentinel://" + list + "/gridfall", instances);
  arguments.insert(arguments.end(), {"--wait-replicas", "1", "--wait-timeout", "1000"});
  std::vector<std::unique_ptr<LocalGridfallServer>> servers;
  std::vector<int> ports;
  for (int i = 0; i < instances; ++i) {
    servers.push_back(std::make_unique<LocalGridfallServer>(settings.server, arguments));
    if (!servers.back()->ready()) return false;
    ports.push_back(servers.back()->port());
  }

  // Outcomes per 100 ms slot since the start: acknowledged, 503 and not answered at all.
  const double total = std::max(settings.seconds, 6.0) * 3;
  const int slots = static_cast<int>(total * 10) + 50;
  std::vector<std::atomic<long>> ok(slots), unavailable(slots), unanswered(slots), other(slots);
  std::atomic<bool> stop{false};
  std::mutex ackedMutex;
  std::vector<std::pair<std::string, std::int64_t>> acked;  // token, best acknowledged score
  const auto start = Clock::now();
  auto slotNow = [&] {
    return std::min(slots - 1, static_cast<int>(std::chrono::duration<double>(Clock::now() - start).count() * 10));
  };
  std::vector<std::thread> threads;
  for (int c = 0; c < settings.clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
      client.set_keep_alive(true);
      client.set_connection_timeout(2);
      client.set_read_timeout(5);
      std::string token;
      while (!stop && token.empty()) token = Register(client, "Load " + std::to_string(c));
      const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
      std::int64_t best = -1;
      const auto& games = ProvableGames(gridfall::GameMode::Classic);
      for (std::size_t i = 0; !stop; ++i) {
        const auto& game = games[i % games.size()];
        const auto result = client.Post("/api/scores", bearer, game.Body(), "application/json");
        const int slot = slotNow();
        if (result && result->status == 200) {
          best = std::max(best, game.score);
          ++ok[slot];
        } else {
          ++(!result ? unanswered : result->status == 503 ? unavailable : other)[slot];
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
      std::lock_guard lock(ackedMutex);
      acked.push_back({token, best});
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(total / 3));
  const int killedAt = slotNow();
  primary.Kill();
  Eventually(
      [&] {
        const auto address = Ask(sentinels[0]->port(), {"SENTINEL", "get-master-addr-by-name", "gridfall"});
        return address.size() == 2 && address[1] == std::to_string(replica.port());
      },
      30);
  const int promotedAt = slotNow();
  // The old primary comes back, as an operator's supervisor would start it, and becomes a replica.
  primary.Restart();
  const int restartedAt = slotNow();
  std::this_thread::sleep_for(std::chrono::duration<double>(total) - (Clock::now() - start));
  stop = true;
  for (auto& thread : threads) thread.join();
  const int endSlot = slotNow();

  // Every acknowledged best must be on the new primary (reports were acknowledged only after WAIT),
  // looked up through the API as a client would: each token's own row on the board.
  long lost = 0;
  httplib::Client check("127.0.0.1", ports[0]);
  for (const auto& [token, best] : acked) {
    if (best < 0) continue;
    const auto row = check.Get("/api/leaderboards/classic?limit=1", {{"Authorization", "Bearer " + token}});
    const auto body = row && row->status == 200 ? nlohmann::json::parse(row->body) : nlohmann::json();
    if (!body.is_object() || !body["me"].is_object() || body["me"]["score"].get<std::int64_t>() < best) ++lost;
  }

  std::printf("failover: %d servers over a primary, a replica and 3 Sentinels, %d clients reporting, WAIT 1\n",
              instances, settings.clients);
  std::printf("%8s %8s %8s %8s %8s\n", "t (s)", "ok", "503", "no answer", "other");
  long outageSlots = 0, firstBad = -1, lastBad = -1;
  for (int s = 0; s < endSlot; ++s) {
    const bool bad = unavailable[s] + unanswered[s] + other[s] > 0;
    if (bad && firstBad < 0) firstBad = s;
    if (bad) lastBad = s;
    if (ok[s] == 0 && s >= killedAt) ++outageSlots;
    // Print every second, and every slot around the switch.
    if (s % 10 == 0 || (s >= killedAt - 2 && (bad || s <= promotedAt + 2))) {
      std::printf("%8.1f %8ld %8ld %8ld %8ld%s%s%s\n", s / 10.0, ok[s].load(), unavailable[s].load(),
                  unanswered[s].load(), other[s].load(), s == killedAt ? "  <- primary killed" : "",
                  s == promotedAt ? "  <- replica promoted" : "", s == restartedAt ? "  <- old primary restarted" : "");
    }
  }
  long oks = 0, errors = 0;
  for (int s = 0; s < endSlot; ++s) {
    oks += ok[s];
    errors += unavailable[s] + unanswered[s] + other[s];
  }
  std::printf(
      "acknowledged %ld, refused or failed %ld; errors from %.1f s to %.1f s; %.1f s after the kill without any "
      "acknowledged report; promotion seen %.1f s after the kill\n",
      oks, errors, firstBad / 10.0, (lastBad + 1) / 10.0, outageSlots / 10.0, (promotedAt - killedAt) / 10.0);
  std::printf("acknowledged reports lost: %ld (target 0): %s\n", lost, lost == 0 ? "met" : "MISSED");
  std::fflush(stdout);
  return lost == 0;
}

}  // namespace gridfall::load
