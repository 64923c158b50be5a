// The side, fall and fit tests of the well, its full rows and the drop distance of a piece.
#include "falling/WellRules.h"

namespace gridfall {

// The bounds test runs before the array is indexed, so an out-of-range column never reaches space.
// It also covers rows above the top, so the side walls hold there too.
bool WellRules::Taken(const Space& space, WellCell cell) {
  if (cell.column < 0 || cell.column >= nCol || cell.row >= nRow) return true;
  return cell.row >= 0 && space[cell.row][cell.column] != 0;
}

bool WellRules::ShouldMoveDown(const Space& space, const Piece& piece) {
  for (const WellCell& cell : piece) {
    if (cell.row >= nRow - 1) return false;
    if (Taken(space, {cell.row + 1, cell.column})) return false;
  }
  return true;
}

bool WellRules::ShouldMoveLeft(const Space& space, const Piece& piece) {
  for (const WellCell& cell : piece) {
    if (cell.column <= 0) return false;
    if (Taken(space, {cell.row, cell.column - 1})) return false;
  }
  return true;
}

bool WellRules::ShouldMoveRight(const Space& space, const Piece& piece) {
  for (const WellCell& cell : piece) {
    if (cell.column >= nCol - 1) return false;
    if (Taken(space, {cell.row, cell.column + 1})) return false;
  }
  return true;
}

// The inner loop needs no bound of its own, because Taken reports the row below the floor as
// taken. In an empty column, cells at rows 18 and 19 have 2 and 1 free positions below them, so
// the piece drops 1.
int WellRules::DropDistance(const Space& space, const Piece& piece) {
  int fewest = nRow;
  for (const WellCell& cell : piece) {
    int free = 0;
    while (!Taken(space, {cell.row + free + 1, cell.column})) ++free;
    if (free < fewest) fewest = free;
  }
  return fewest;
}

// Stricter than Taken: a cell above the top row fails here, and Inside must come first to guard
// the index.
bool WellRules::Fits(const Space& space, const Piece& piece) {
  for (const WellCell& cell : piece)
    if (!Inside(cell) || space[cell.row][cell.column] != 0) return false;
  return true;
}

// Removing a row with DropRowsAbove shifts only the rows above it, so taking this list in order
// keeps the later indices right: after row 18 is removed, row 20 is still row 20.
std::vector<int> WellRules::FullRows(const Space& space) {
  std::vector<int> rows;
  for (int row = 0; row < nRow; ++row) {
    bool full = true;
    for (int column = 0; column < nCol && full; ++column) full = space[row][column] != 0;
    if (full) rows.push_back(row);
  }
  return rows;
}

}  // namespace gridfall
