// Verifying the replay of a long game (300 moves where the bot gets there), on one core; the
// target is at most 5 ms for 300 moves.
#include <benchmark/benchmark.h>

#include "grid/core/ReplayVerifier.h"

namespace gridfall {
namespace {

// A bot that keeps the board open: the move that leaves the fewest filled cells, then the one whose
// cells touch most walls and filled cells, so that games run long.
int Openness(const GridCells& cells) {
  int score = 0;
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r) {
      if (!cells[c][r].filled) continue;
      score -= 100;
      const int neighbours[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
      for (const auto& n : neighbours)
        score += (n[0] < 0 || n[0] > 9 || n[1] < 0 || n[1] > 9 || cells[n[0]][n[1]].filled) ? 3 : 0;
    }
  return score;
}

Replay LongGame(GameMode mode, std::uint64_t seed) {
  Replay replay;
  replay.mode = mode;
  replay.seed = seed;
  GridState state;
  state.random.SeekTo(seed, 0);
  GridRules::StartGame(state, mode, 0);
  while (!state.over) {
    GridRules::Move best;
    int bestScore = 0;
    bool found = false;
    for (int slot = 0; slot < static_cast<int>(state.tray.size()); ++slot)
      for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
          GridCells cells = state.cells;
          int counter = state.bombGenerateCount;
          Random random = state.random;
          const auto placed = GridRules::Place(cells, *state.tray[slot].shape, 0, {c, r}, mode, counter, random);
          if (!placed.placed) continue;
          const int score = Openness(cells) - (placed.exploded ? 100000 : 0);
          if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            best = {GridRules::Move::Kind::Place, slot, {c, r}};
          }
        }
    replay.moves.push_back(best);
    GridRules::Play(state, best);
  }
  return replay;
}

// The first bot game of 300 moves or more, else the longest of the first 200 seeds: the "moves"
// counter says which.
Replay LongestGame(GameMode mode) {
  Replay longest;
  for (std::uint64_t seed = 1; seed < 200 && longest.moves.size() < 300; ++seed) {
    Replay replay = LongGame(mode, seed);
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
