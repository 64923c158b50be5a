// The fit test, the search order of the game-over test, and the mapping of a dragged piece onto cells.
#include "grid/core/FitRules.h"

#include <cmath>

namespace gridfall::FitRules {

bool OnBoard(int column, int row) { return column >= 0 && row >= 0 && column < kColumns && row < kRows; }

bool IsFree(const Occupancy& filled, int column, int row) { return OnBoard(column, row) && !filled[column][row]; }

bool FitsAt(const Occupancy& filled, const ShapeMatrix& shape, CellIndex topLeft) {
  const int c0 = topLeft.column, r0 = topLeft.row;
  if (!OnBoard(c0, r0)) return false;
  if (c0 + shape.Width() - 1 >= kColumns || r0 + shape.Height() - 1 >= kRows) return false;
  for (int x = 0; x < shape.Width(); ++x)
    for (int y = 0; y < shape.Height(); ++y)
      if (shape.At(x, y) != 0 && !IsFree(filled, c0 + x, r0 + y)) return false;
  return true;
}

std::optional<CellIndex> FirstFit(const Occupancy& filled, const ShapeMatrix& shape) {
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < kRows; ++row)
      if (FitsAt(filled, shape, {column, row})) return CellIndex{column, row};
  return std::nullopt;
}

std::optional<int> FirstFittingPiece(const Occupancy& filled, const std::vector<const ShapeMatrix*>& tray) {
  for (std::size_t slot = 0; slot < tray.size(); ++slot)
    if (tray[slot] && FirstFit(filled, *tray[slot])) return static_cast<int>(slot);
  return std::nullopt;
}

namespace {

// Far-off points stay far off the board without overflowing an int.
int ToIndex(float value) { return static_cast<int>(std::fmax(-1000.0f, std::fmin(1000.0f, value))); }

}  // namespace

CellIndex TopLeftIndex(Vec2 topLeftCellCentre, Vec2 firstCellCentre, float pitchX, float pitchY) {
  if (!(pitchX > 0) || !(pitchY > 0)) return {-1, -1};  // no board built yet
  const float column = std::floor((topLeftCellCentre.x - (firstCellCentre.x - pitchX / 2)) / pitchX);
  const float row = std::floor((firstCellCentre.y + pitchY / 2 - topLeftCellCentre.y) / pitchY);
  return {ToIndex(column), ToIndex(row)};
}

}  // namespace gridfall::FitRules
