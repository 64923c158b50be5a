// The shape catalogue: the shapes of each mode, the colour each shape has in this game, the random draw.
#pragma once

#include <memory>
#include <vector>

#include "grid/ShapeMatrix.h"
#include "records/GameMode.h"
#include "records/SavedGameRules.h"

namespace gridfall {

class BlockRandomData {
 public:
  static constexpr int kClassicShapeCount = 9;
  static constexpr int kHardShapeCount = 29;
  static constexpr int kColourCount = SavedGameRules::kColourCount;

  // The one catalogue, built on the first call (with a first colour deal) and kept for the process.
  static BlockRandomData& getSharedInstance();
  // Drops the catalogue; the next use builds it with a fresh deal.
  static void ResetShared();
  // A fresh colour deal on the shared catalogue for `mode`.
  static void RandomShapeColors(GameMode mode);
  // A random shape of `mode`, turned by a random quarter turn; `shapeIndex` receives the colour
  // index of the drawn shape. The small draw always yields the single cell.
  static ShapeMatrixPtr getRandomShapeData2(GameMode mode, bool isSmall, int& shapeIndex);
  // The shape turned by `rotate` (0..3); rotation 0 returns the very same matrix, others a new one;
  // none for any other value.
  static ShapeMatrixPtr getRotatedMatrix(int rotate, const ShapeMatrixPtr& matrix);

  // Deals colours to the shapes of `mode`: each run of seven shapes gets a permutation.
  void RandmonShapeColors(GameMode mode);
  // The shapes of a mode: nine for Classic and Bomb, all 29 for Hard.
  const std::vector<ShapeMatrixPtr>& ShapesOf(GameMode mode) const;

  std::vector<ShapeMatrixPtr> shapeData;      // entries 0..8
  std::vector<ShapeMatrixPtr> shapeDataHard;  // the same nine objects, then entries 9..28
  std::vector<int> shapeColors;               // 0..6
  std::vector<int> randomShapeColors;         // colour index by shape index of the current mode

 private:
  BlockRandomData();
  static std::unique_ptr<BlockRandomData> sharedInstance;
};

}  // namespace gridfall
