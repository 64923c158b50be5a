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

namespace gridfall::server::testing {

struct BotReport {
  std::string board;
  std::int64_t score = 0;
  Replay replay;

  std::string Body() const {
    return nlohmann::json{{"board", board}, {"score", score}, {"replay", replay.ToBase64()}}.dump();
  }
};

// Plays the first fitting move in slot, column, row order until the game is over.
inline BotReport BotGame(GameMode mode, std::uint64_t seed) {
  BotReport report;
  report.board = mode == GameMode::Bomb ? "bomb" : mode == GameMode::Hard ? "hard" : "classic";
  report.replay.mode = mode;
  report.replay.seed = seed;
  GridState state;
  state.random.SeekTo(seed, 0);
  GridRules::StartGame(state, mode, 0);
  while (!state.over) {
    const int slot = *GridRules::FirstFittingPiece(state);
    const CellIndex at = *FitRules::FirstFit(state.Occupancy(), *state.tray[slot].shape);
    report.replay.moves.push_back({GridRules::Move::Kind::Place, slot, at, 0});
    GridRules::Play(state, report.replay.moves.back());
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
