// The shape table, rows top to bottom as the game's catalogue lists them, and the quarter turns.
#include "grid/core/ShapeCatalogue.h"

#include <cassert>
#include <string>

namespace gridfall {

namespace {

// Rows top to bottom, '#' a cell; every row of one shape has the same length.
using ShapeRows = std::vector<std::string>;

// Needs at least one row, because the width is taken from the first. The text is indexed row
// first, while Set takes the column first.
ShapeMatrixPtr FromRows(const ShapeRows& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  auto matrix = std::make_shared<ShapeMatrix>(width, height);
  for (int y = 0; y < height; ++y) {
    assert(static_cast<int>(rows[y].size()) == width);
    for (int x = 0; x < width; ++x) matrix->Set(x, y, rows[y][x] == '#' ? 1 : 0);
  }
  return matrix;
}

// An entry's position is its shape index, and the first nine entries are the classic set.
// Inserting or reordering entries therefore changes what an index means and which shapes the modes
// get.
const std::vector<ShapeRows>& CatalogueRows() {
  static const std::vector<ShapeRows> rows = {
      {"#"},                      // 0
      {"#", "#"},                 // 1
      {"#", "#", "#"},            // 2
      {"#", "#", "#", "#"},       // 3
      {"#", "#", "#", "#", "#"},  // 4
      {"##", "#."},               // 5
      {"###", "#..", "#.."},      // 6
      {"###", "###", "###"},      // 7
      {"##", "##"},               // 8
      {".#", "#."},               // 9
      {"#.#"},                    // 10
      {"#.#", "#.#"},             // 11
      {"##", "#.", "#."},         // 12
      {"##", ".#", ".#"},         // 13
      {".#.", "#.#", ".#."},      // 14
      {"###", ".#."},             // 15
      {".##", "##."},             // 16
      {"##.", ".##"},             // 17
      {"..##", "###."},           // 18
      {"##..", ".###"},           // 19
      {".#.", "###", ".#."},      // 20
      {"###", ".#.", ".#."},      // 21
      {"###", ".##"},             // 22
      {"###", "##."},             // 23
      {"..#", "###", ".#."},      // 24
      {"#..", "###", ".#."},      // 25
      {"####", ".#.."},           // 26
      {"####", "..#."},           // 27
      {"###", "#.#"},             // 28
  };
  return rows;
}

}  // namespace

// Built on the first call and shared from then on; the private constructor keeps other code from
// making a second catalogue.
const ShapeCatalogue& ShapeCatalogue::Get() {
  static const ShapeCatalogue catalogue;
  return catalogue;
}

ShapeCatalogue::ShapeCatalogue() {
  const auto& rows = CatalogueRows();
  // The table must hold at least kHardShapeCount entries, as the index isn't checked. Pushing the
  // same pointer into both lists is what makes the first nine shapes shared objects.
  for (int i = 0; i < kHardShapeCount; ++i) {
    ShapeMatrixPtr shape = FromRows(rows[i]);
    if (i < kClassicShapeCount) classic.push_back(shape);
    hard.push_back(shape);
  }
}

const std::vector<ShapeMatrixPtr>& ShapeCatalogue::ShapesOf(GameMode mode) const {
  return EffectiveMode(mode) == GameMode::Hard ? hard : classic;
}

// The codes don't follow the angle: 1 is a half turn, 2 a quarter clockwise and 3 a quarter
// counter-clockwise. A null matrix gives null, just like a code out of range.
ShapeMatrixPtr ShapeCatalogue::Rotated(int rotate, const ShapeMatrixPtr& matrix) {
  if (!matrix || rotate < 0 || rotate > 3) return nullptr;
  if (rotate == 0) return matrix;
  const ShapeMatrix& m = *matrix;
  const int w = m.Width(), h = m.Height();
  // A quarter turn swaps width and height, so a 2 × 3 shape becomes 3 × 2; a half turn keeps them.
  const bool quarter = rotate >= 2;
  auto turned = std::make_shared<ShapeMatrix>(quarter ? h : w, quarter ? w : h);
  // Walks the cells of the result and looks up where each came from, so every cell is set exactly
  // once. Entry 12, "##", "#.", "#.", turned by 2 reads m.At(y, 2 - x): the top row takes the left
  // column from the bottom up, "###", and the second row takes the right column, "..#". Turned by
  // 3 it gives "#..", "###".
  for (int x = 0; x < turned->Width(); ++x)
    for (int y = 0; y < turned->Height(); ++y) {
      int value = 0;
      if (rotate == 1)
        value = m.At(w - 1 - x, h - 1 - y);  // half turn
      else if (rotate == 2)
        value = m.At(y, h - 1 - x);  // quarter turn clockwise
      else
        value = m.At(w - 1 - y, x);  // quarter turn counter-clockwise
      turned->Set(x, y, value);
    }
  return turned;
}

}  // namespace gridfall
