// Where a shape fits on the 10 × 10 board: the fit test at an index, the search order, the top-left index.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "grid/ShapeMatrix.h"
#include "platform/Math.h"

namespace gridfall {

// A board cell [column, row]: column 0 at the left, row 0 at the top.
struct CellIndex {
  int column = 0;
  int row = 0;
  friend bool operator==(CellIndex a, CellIndex b) { return a.column == b.column && a.row == b.row; }
};

namespace FitRules {

inline constexpr int kColumns = 10;
inline constexpr int kRows = 10;

// Which board cells hold a filled cell, [column][row].
using Occupancy = std::array<std::array<bool, kRows>, kColumns>;

bool OnBoard(int column, int row);
// On the board and not filled; anything off the board is never free.
bool IsFree(const Occupancy& filled, int column, int row);
// The shape (non-zero entries are cells) with its bounding box's top-left cell at `topLeft`.
bool FitsAt(const Occupancy& filled, const ShapeMatrix& shape, CellIndex topLeft);
// The first index that fits, trying columns 0..9 and, within each, rows 0..9.
std::optional<CellIndex> FirstFit(const Occupancy& filled, const ShapeMatrix& shape);
// The first piece in tray order that fits anywhere (missing pieces are skipped), or none.
std::optional<int> FirstFittingPiece(const Occupancy& filled, const std::vector<const ShapeMatrix*>& tray);
// The cell whose pitch-sized square around its centre holds `topLeftCellCentre`; a point exactly on
// a border goes to the cell to the right or below, a point left of or above the board gives a
// negative index. `firstCellCentre` is the centre of cell [0, 0].
CellIndex TopLeftIndex(Vec2 topLeftCellCentre, Vec2 firstCellCentre, float pitchX, float pitchY);

}  // namespace FitRules
}  // namespace gridfall
