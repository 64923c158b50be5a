// Score reports through the API's score route with their replays verified inline, on one core: the
// reports a second one thread keeps up with (the target for a verifier is 200), and their size.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/RateLimiter.h"
#include "server/SqliteStore.h"
#include "tests/support/BotReport.h"

namespace gridfall::server {
namespace {

void Reports(benchmark::State& state, bool longGames) {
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
      if (longGames && mode == GameMode::Bomb) continue;  // its bombs end it early whatever the bot does
      const testing::BotReport game = longGames ? testing::LongBotGame(mode, seed) : testing::BotGame(mode, seed);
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
  std::size_t bytes = 0;
  for (const auto& body : bodies) bytes += body.size();
  state.counters["body bytes"] = static_cast<double>(bytes) / static_cast<double>(bodies.size());
}
// First-fit bot games (some 30 moves), and games of some 300 moves.
BENCHMARK_CAPTURE(Reports, ShortGames, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reports, LongGames, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridfall::server
