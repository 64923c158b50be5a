// Finds the full lines a piece completed and times the wave that clears them.
#include "grid/core/LineRules.h"

namespace gridfall::LineRules {

namespace {

// A column outside the board counts as not full, so FindFullLines can scan a box that hangs over
// the edge without reading past the cells.
bool ColumnFull(const FitRules::Occupancy& filled, int column) {
  if (column < 0 || column >= FitRules::kColumns) return false;
  for (int row = 0; row < FitRules::kRows; ++row)
    if (FitRules::IsFree(filled, column, row)) return false;
  return true;
}

bool RowFull(const FitRules::Occupancy& filled, int row) {
  if (row < 0 || row >= FitRules::kRows) return false;
  for (int column = 0; column < FitRules::kColumns; ++column)
    if (FitRules::IsFree(filled, column, row)) return false;
  return true;
}

}  // namespace

// Both loops read the same occupancy and clear nothing between them, so finding a full column
// can't hide a full row that crosses it.
FullLines FindFullLines(const FitRules::Occupancy& filled, CellIndex topLeft, int width, int height) {
  FullLines lines;
  for (int x = 0; x < width; ++x)
    if (ColumnFull(filled, topLeft.column + x)) lines.columns.push_back(topLeft.column + x);
  for (int y = 0; y < height; ++y)
    if (RowFull(filled, topLeft.row + y)) lines.rows.push_back(topLeft.row + y);
  return lines;
}

// Multiplying by 0.5f first keeps the division in floating point: distance 4 on a line of 10 gives
// 4 × 0.5 ÷ 10 = 0.2 s.
float ShrinkDelay(int distance, int lineLength) { return distance * 0.5f / lineLength; }

float ShrinkDuration(int lineLength) { return 0.5f / lineLength; }

float BurstDelay(int distance, int lineLength) { return ShrinkDelay(distance, lineLength) - 0.05f; }

}  // namespace gridfall::LineRules
