// Score reports the server can prove: whole grid games played by a simple bot with the game's rules.
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "grid/core/FitRules.h"
#include "grid/core/GridRules.h"
#include "grid/core/Replay.h"
#include "records/ModeTable.h"

namespace gridfall::server::testing {

struct BotReport {
  std::string board;
  std::int64_t score = 0;
  Replay replay;

  std::string Body() const {
    return nlohmann::json{{"board", board}, {"score", score}, {"replay", replay.ToBase64()}}.dump();
  }
};

// A report of a new game of the mode on the seed, and that game dealt in `state`, for a bot to play.
inline BotReport StartBotGame(GameMode mode, std::uint64_t seed, GridState& state) {
  BotReport report;
  report.board = ModeTable::Of(mode).serverBoard;
  report.replay.mode = mode;
  report.replay.seed = seed;
  state.random.SeekTo(seed, 0);
  GridRules::StartGame(state, mode, 0);
  return report;
}

// Plays the first fitting move in slot, column, row order until the game is over.
inline BotReport BotGame(GameMode mode, std::uint64_t seed) {
  GridState state;
  BotReport report = StartBotGame(mode, seed, state);
  while (!state.over) {
    const int slot = *GridRules::FirstFittingPiece(state);
    const CellIndex at = *FitRules::FirstFit(state.Occupancy(), *state.tray[slot].shape);
    report.replay.moves.push_back({GridRules::Move::Kind::Place, slot, at, 0});
    GridRules::Play(state, report.replay.moves.back());
  }
  report.score = state.pointsScored;
  return report;
}

// A bot that keeps the board open: the move that leaves the fewest filled cells, then the one whose
// cells touch most walls and filled cells, so that its games run to some 300 moves, as a good player's do.
inline int Openness(const GridCells& cells) {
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

inline BotReport LongBotGame(GameMode mode, std::uint64_t seed) {
  GridState state;
  BotReport report = StartBotGame(mode, seed, state);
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
            best = {GridRules::Move::Kind::Place, slot, {c, r}, 0};
          }
        }
    report.replay.moves.push_back(best);
    GridRules::Play(state, best);
  }
  report.score = state.pointsScored;
  return report;
}

// `count` bot games of `mode` with scores all different, lowest first.
inline std::vector<BotReport> BotGamesByScore(GameMode mode, std::size_t count) {
  std::vector<BotReport> games;
  for (std::uint64_t seed = 1; games.size() < count; ++seed) {
    BotReport game = BotGame(mode, seed);
    if (std::none_of(games.begin(), games.end(), [&](const BotReport& g) { return g.score == game.score; }))
      games.push_back(std::move(game));
  }
  std::sort(games.begin(), games.end(), [](const BotReport& a, const BotReport& b) { return a.score < b.score; });
  return games;
}

}  // namespace gridfall::server::testing
