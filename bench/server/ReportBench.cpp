// Score reports through the API's score route with their replays verified inline, on one core: the
// reports a second one server thread keeps up with (the target for a verifier is 200).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/RateLimiter.h"
#include "server/SqliteStore.h"
#include "tests/server/BotReport.h"

namespace gridfall::server {
namespace {

void VerifiedReports(benchmark::State& state) {
  SqliteStore store(":memory:");
  RemoteConfigFile config{"", [](const std::string&) {}};
  RateLimiter unlimited{0, 1};
  Metrics metrics;
  Api api{store, config, unlimited, unlimited, metrics, nullptr};
  ApiRequest reg{"POST", "/api/players", {}, {}, R"({"name":"Bench"})", "127.0.0.1"};
  const std::string token = nlohmann::json::parse(api.Handle(reg).body)["token"];
  std::vector<std::string> bodies;
  std::size_t moves = 0;
  for (const GameMode mode : {GameMode::Classic, GameMode::Bomb, GameMode::Hard})
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      const testing::BotReport game = testing::BotGame(mode, seed);
      moves += game.replay.moves.size();
      bodies.push_back(game.Body());
    }
  ApiRequest report{"POST", "/api/scores", {}, {}, "", "127.0.0.1"};
  report.headers["authorization"] = "Bearer " + token;
  std::size_t i = 0;
  for (auto _ : state) {
    report.body = bodies[i++ % bodies.size()];
    const ApiResponse answer = api.Handle(report);
    if (answer.status != 200) state.SkipWithError(answer.body.c_str());
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["moves a report"] = static_cast<double>(moves) / static_cast<double>(bodies.size());
}
BENCHMARK(VerifiedReports)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridfall::server
