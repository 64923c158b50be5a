// gridfall-load: many concurrent clients against gridfall-server on loopback, for a bounded time per store;
// prints requests per second and the p50/p99 latency of score reports and of top-10 reads.
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LocalServers.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
  std::vector<std::string> stores = {"sqlite", "redis"};
  double seconds = 5;
  int clients = 32;
  std::string server = GRIDFALL_SERVER_BINARY;
};

struct Phase {
  std::vector<double> latencies;  // milliseconds
  long errors = 0;
};

struct Figures {
  double perSecond = 0, p50 = 0, p99 = 0;
  long count = 0, errors = 0;
};

Figures Summarise(std::vector<Phase>& phases, double seconds) {
  std::vector<double> all;
  Figures figures;
  for (auto& phase : phases) {
    all.insert(all.end(), phase.latencies.begin(), phase.latencies.end());
    figures.errors += phase.errors;
  }
  std::sort(all.begin(), all.end());
  figures.count = static_cast<long>(all.size());
  figures.perSecond = static_cast<double>(all.size()) / seconds;
  if (!all.empty()) {
    figures.p50 = all[all.size() / 2];
    figures.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return figures;
}

// Runs `request` back to back until the time is up, timing each one.
template <typename Request>
void Drive(Phase& phase, double seconds, Request request) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (long i = 0; Clock::now() < end; ++i) {
    const auto start = Clock::now();
    const bool ok = request(i);
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ok) {
      phase.latencies.push_back(took);
    } else {
      ++phase.errors;
    }
  }
}

void Print(const std::string& store, const char* operation, const Figures& figures) {
  std::printf("%-7s %-14s %9ld %11.0f %9.2f %9.2f %7ld\n", store.c_str(), operation, figures.count,
              figures.perSecond, figures.p50, figures.p99, figures.errors);
}

bool LoadOneStore(const Settings& settings, const std::string& store) {
  std::unique_ptr<gridfall::local::LocalRedis> redis;
  const auto dir = std::filesystem::temp_directory_path() / ("gridfall-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string spec = "sqlite:" + (dir / "load.db").string();
  if (store == "redis") {
    redis = std::make_unique<gridfall::local::LocalRedis>();
    if (!redis->ready()) {
      std::fprintf(stderr, "gridfall-load: redis-server did not start\n");
      return false;
    }
    spec = redis->storeSpec();
  }
  gridfall::local::LocalGridfallServer server(
      settings.server, {"--store", spec, "--token-rate", "0", "--address-rate", "0", "--threads",
                        std::to_string(settings.clients + 8)});
  if (!server.ready()) {
    std::fprintf(stderr, "gridfall-load: %s did not start\n", settings.server.c_str());
    return false;
  }
  const int clients = settings.clients;
  std::vector<Phase> reports(clients), reads(clients);
  std::barrier phases(clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const auto player = client.Post("/api/players", "{\"name\":\"Load " + std::to_string(c) + "\"}",
                                      "application/json");
      const std::string token =
          player && player->status == 201 ? nlohmann::json::parse(player->body)["token"].get<std::string>() : "";
      const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
      const char* boards[] = {"classic", "bomb", "hard"};
      phases.arrive_and_wait();
      Drive(reports[c], settings.seconds, [&](long i) {
        const std::string body = "{\"board\":\"" + std::string(boards[i % 3]) +
                                 "\",\"score\":" + std::to_string((i * 7919 + c * 31) % 100000) + "}";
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
  const Figures reported = Summarise(reports, settings.seconds);
  Print(store, "score report", reported);
  Print(store, "top-10 read", Summarise(reads, settings.seconds));
  server.Stop();
  std::filesystem::remove_all(dir);
  if (store == "redis") {
    const bool met = reported.perSecond >= 5000 && reported.p99 < 10 && reported.errors == 0;
    std::printf("redis target (>= 5000 score reports/s, p99 < 10 ms): %s\n", met ? "met" : "MISSED");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--store") {
      settings.stores = value == "both" ? settings.stores : std::vector<std::string>{value};
    } else if (name == "--seconds") {
      settings.seconds = std::clamp(std::atof(value.c_str()), 0.5, 600.0);
    } else if (name == "--clients") {
      settings.clients = std::clamp(std::atoi(value.c_str()), 1, 512);
    } else if (name == "--server") {
      settings.server = value;
    } else {
      std::fprintf(stderr, "usage: gridfall-load [--store sqlite|redis|both] [--seconds S] [--clients N] [--server PATH]\n");
      return 2;
    }
  }
  std::printf("%d clients on loopback, %.1f s per operation\n", settings.clients, settings.seconds);
  std::printf("%-7s %-14s %9s %11s %9s %9s %7s\n", "store", "operation", "requests", "requests/s", "p50 ms",
              "p99 ms", "errors");
  bool ok = true;
  for (const auto& store : settings.stores) ok = LoadOneStore(settings, store) && ok;
  return ok ? 0 : 1;
}
