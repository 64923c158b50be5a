// One grid game as plain data: board cells, tray, colour deal, score, hats, bombs and its own draws.
#pragma once

#include <array>
#include <vector>

#include "grid/core/FitRules.h"
#include "grid/core/ShapeMatrix.h"
#include "platform/Random.h"
#include "records/GameMode.h"

namespace gridfall {

struct GridCell {
  bool filled = false;
  int colour = 0;     // 0..6
  bool bomb = false;  // a bomb sits here, also once it has reached 0
  int bombCount = 0;  // 0 on a cell without a bomb
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

struct GridPiece {
  ShapeMatrixPtr shape;  // shared with the catalogue when unturned; never modified
  int colour = 0;
};

using GridCells = std::array<std::array<GridCell, FitRules::kRows>, FitRules::kColumns>;  // [column][row]

struct GridState {
  GameMode mode = GameMode::Classic;
  GridCells cells{};
  std::vector<GridPiece> tray;  // in slot order, at most three
  std::vector<int> colours;     // the colour index of each shape of the mode, by shape index
  int pointsScored = 0;
  int hats = 0;                // magic hats the player holds
  int currentNumHatAdded = 0;  // thousands that have earned a hat in this game
  int bombGenerateCount = 0;   // placements since the last new bomb
  int placements = 0;
  bool over = false;
  bool bombExploded = false;
  Random random;  // the game's draws: the deal, the colours and the bomb cells

  FitRules::Occupancy Occupancy() const;
};

}  // namespace gridfall
