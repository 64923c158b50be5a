// Full lines after a placement and the timing of the wave that clears them.
#pragma once

#include <vector>

#include "grid/core/FitRules.h"

namespace gridfall::LineRules {

struct FullLines {
  std::vector<int> columns;  // in the order of the piece's columns, left to right
  std::vector<int> rows;     // in the order of the piece's rows, top to bottom
  int count() const { return static_cast<int>(columns.size() + rows.size()); }
};

// The full columns and rows among those the piece's bounding box spans. A row counts as full while
// the cells of full columns are still on the board, so a crossing cell serves both lines.
FullLines FindFullLines(const FitRules::Occupancy& filled, CellIndex topLeft, int width, int height);

// The wave: a cell `distance` cells from the piece's first row or column starts to shrink
// distance × 0.5 ÷ lineLength seconds after the placement, and shrinks for 0.5 ÷ lineLength seconds.
float ShrinkDelay(int distance, int lineLength);
float ShrinkDuration(int lineLength);
// Its burst starts 0.05 s before the cell begins to shrink (at once when that is negative).
float BurstDelay(int distance, int lineLength);

}  // namespace gridfall::LineRules
