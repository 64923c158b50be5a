// The well as plain data: which positions are taken, the side and fall tests, full rows and the drop.
#pragma once

#include <array>
#include <vector>

namespace gridfall {

// A well position: row 0 is the top row, column 0 the leftmost.
struct WellCell {
  int row = 0;
  int column = 0;
  friend bool operator==(const WellCell&, const WellCell&) = default;
};

class WellRules {
 public:
  static constexpr int nRow = 21;
  static constexpr int nCol = 10;
  // 1 where a locked cell lies, 0 where the position is free; indexed [row][column].
  using Space = std::array<std::array<int, nCol>, nRow>;
  using Piece = std::array<WellCell, 4>;

  static bool Inside(WellCell cell) {
    return cell.row >= 0 && cell.row < nRow && cell.column >= 0 && cell.column < nCol;
  }
  // Taken: locked, or outside the well. Positions above the top row count as free, as the fall
  // never looks there.
  static bool Taken(const Space& space, WellCell cell);

  // False as soon as one cell stands on the bottom row or on a locked cell.
  static bool ShouldMoveDown(const Space& space, const Piece& piece);
  // False as soon as one cell is in the edge column or has a locked cell beside it.
  static bool ShouldMoveLeft(const Space& space, const Piece& piece);
  static bool ShouldMoveRight(const Space& space, const Piece& piece);
  // How many rows the piece can fall at once: the fewest free positions below any of its cells.
  static int DropDistance(const Space& space, const Piece& piece);
  // Whether every cell lies inside the well on a free position.
  static bool Fits(const Space& space, const Piece& piece);

  // The full rows, top first.
  static std::vector<int> FullRows(const Space& space);
  // Removes row `row` and lets everything above it drop by one; row 0 comes out empty. Works on
  // the well itself and on any matrix kept beside it (the cell objects).
  template <class Matrix, class Empty>
  static void DropRowsAbove(Matrix& matrix, int row, const Empty& empty) {
    for (int j = row; j >= 1; --j)
      for (int k = 0; k < nCol; ++k) {
        matrix[j][k] = matrix[j - 1][k];
        matrix[j - 1][k] = empty;
      }
  }
};

}  // namespace gridfall
