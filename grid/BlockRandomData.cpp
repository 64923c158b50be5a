// The 29 shapes, the colour deal and the shape draw, all in their fixed order of random draws.
#include "grid/BlockRandomData.h"

#include <cassert>
#include <string>

#include "platform/ProcessState.h"
#include "platform/Random.h"

namespace gridfall {

namespace {

// Rows top to bottom, '#' a cell; every row of one shape has the same length.
using ShapeRows = std::vector<std::string>;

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

const std::vector<ShapeRows>& CatalogueRows() {
  static const std::vector<ShapeRows> rows = {
      {"#"},                        // 0
      {"#", "#"},                   // 1
      {"#", "#", "#"},              // 2
      {"#", "#", "#", "#"},         // 3
      {"#", "#", "#", "#", "#"},    // 4
      {"##", "#."},                 // 5
      {"###", "#..", "#.."},        // 6
      {"###", "###", "###"},        // 7
      {"##", "##"},                 // 8
      {".#", "#."},                 // 9
      {"#.#"},                      // 10
      {"#.#", "#.#"},               // 11
      {"##", "#.", "#."},           // 12
      {"##", ".#", ".#"},           // 13
      {".#.", "#.#", ".#."},        // 14
      {"###", ".#."},               // 15
      {".##", "##."},               // 16
      {"##.", ".##"},               // 17
      {"..##", "###."},             // 18
      {"##..", ".###"},             // 19
      {".#.", "###", ".#."},        // 20
      {"###", ".#.", ".#."},        // 21
      {"###", ".##"},               // 22
      {"###", "##."},               // 23
      {"..#", "###", ".#."},        // 24
      {"#..", "###", ".#."},        // 25
      {"####", ".#.."},             // 26
      {"####", "..#."},             // 27
      {"###", "#.#"},               // 28
  };
  return rows;
}

}  // namespace

std::unique_ptr<BlockRandomData> BlockRandomData::sharedInstance;

BlockRandomData::BlockRandomData() {
  const auto& rows = CatalogueRows();
  for (int i = 0; i < kHardShapeCount; ++i) {
    ShapeMatrixPtr shape = FromRows(rows[i]);
    if (i < kClassicShapeCount) shapeData.push_back(shape);
    shapeDataHard.push_back(shape);
  }
  for (int colour = 0; colour < kColourCount; ++colour) shapeColors.push_back(colour);
}

namespace {
// The catalogue and its colour deal start afresh.
[[maybe_unused]] const bool registered = ProcessState::AddReset([] { BlockRandomData::ResetShared(); });
}  // namespace

void BlockRandomData::ResetShared() { sharedInstance.reset(); }

BlockRandomData& BlockRandomData::getSharedInstance() {
  if (!sharedInstance) {
    sharedInstance.reset(new BlockRandomData());
    sharedInstance->RandmonShapeColors(GameMode::Classic);
  }
  return *sharedInstance;
}

void BlockRandomData::RandomShapeColors(GameMode mode) { getSharedInstance().RandmonShapeColors(mode); }

const std::vector<ShapeMatrixPtr>& BlockRandomData::ShapesOf(GameMode mode) const {
  return EffectiveMode(mode) == GameMode::Hard ? shapeDataHard : shapeData;
}

void BlockRandomData::RandmonShapeColors(GameMode mode) {
  const int shapeCount = static_cast<int>(ShapesOf(mode).size());
  randomShapeColors.clear();
  std::vector<int> bag(shapeColors);
  for (int shape = 0; shape < shapeCount; ++shape) {
    const int k = Random::Shared().Range(0, static_cast<int>(bag.size()));
    randomShapeColors.push_back(bag[k]);
    bag.erase(bag.begin() + k);
    if (bag.empty()) bag = shapeColors;
  }
}

ShapeMatrixPtr BlockRandomData::getRandomShapeData2(GameMode mode, bool isSmall, int& shapeIndex) {
  BlockRandomData& data = getSharedInstance();
  const auto& shapes = data.ShapesOf(mode);
  const int shape = isSmall ? 0 : Random::Shared().Range(0, static_cast<int>(shapes.size()));
  // A deal made for the other catalogue is shorter than Hard's; colour 0 keeps such a draw valid.
  shapeIndex = shape < static_cast<int>(data.randomShapeColors.size()) ? data.randomShapeColors[shape] : 0;
  const int rotation = Random::Shared().Range(0, 4);
  return getRotatedMatrix(rotation, shapes[shape]);
}

ShapeMatrixPtr BlockRandomData::getRotatedMatrix(int rotate, const ShapeMatrixPtr& matrix) {
  if (!matrix || rotate < 0 || rotate > 3) return nullptr;
  if (rotate == 0) return matrix;
  const ShapeMatrix& m = *matrix;
  const int w = m.Width(), h = m.Height();
  const bool quarter = rotate >= 2;
  auto turned = std::make_shared<ShapeMatrix>(quarter ? h : w, quarter ? w : h);
  for (int x = 0; x < turned->Width(); ++x)
    for (int y = 0; y < turned->Height(); ++y) {
      int value = 0;
      if (rotate == 1) value = m.At(w - 1 - x, h - 1 - y);       // half turn
      else if (rotate == 2) value = m.At(y, h - 1 - x);          // quarter turn clockwise
      else value = m.At(w - 1 - y, x);                           // quarter turn counter-clockwise
      turned->Set(x, y, value);
    }
  return turned;
}

}  // namespace gridfall
