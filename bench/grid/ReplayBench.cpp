// Verifying the replay of a long game (300 moves where the bot gets there), on one core; the
// target is at most 5 ms for 300 moves.
#include <benchmark/benchmark.h>

#include "grid/core/ReplayVerifier.h"
#include "tests/support/BotReport.h"

namespace gridfall {
namespace {

// The first bot game of 300 moves or more, else the longest of the first 200 seeds: the "moves"
// counter says which.
Replay LongestGame(GameMode mode) {
  Replay longest;
  for (std::uint64_t seed = 1; seed < 200 && longest.moves.size() < 300; ++seed) {
    Replay replay = server::testing::LongBotGame(mode, seed).replay;
    if (replay.moves.size() > longest.moves.size()) longest = std::move(replay);
  }
  return longest;
}

void VerifyLongReplay(benchmark::State& state, GameMode mode) {
  const Replay replay = LongestGame(mode);
  const std::string sent = replay.ToBase64();
  const int score = ReplayGame(replay).state.pointsScored;
  for (auto _ : state) {
    const ReplayVerdict verdict = VerifyReplay(sent, score);
    if (!verdict.ok) state.SkipWithError(verdict.reason.c_str());
    benchmark::DoNotOptimize(verdict);
  }
  state.counters["moves"] = static_cast<double>(replay.moves.size());
  state.counters["base64 bytes"] = static_cast<double>(sent.size());
}

BENCHMARK_CAPTURE(VerifyLongReplay, Classic, GameMode::Classic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifyLongReplay, Bomb, GameMode::Bomb)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerifyLongReplay, Hard, GameMode::Hard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gridfall
