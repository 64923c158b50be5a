// The 29 shapes of the grid game and their quarter turns; built once and never changed.
#pragma once

#include <vector>

#include "grid/core/ShapeMatrix.h"
#include "records/GameMode.h"

namespace gridfall {

class ShapeCatalogue {
 public:
  static constexpr int kClassicShapeCount = 9;
  static constexpr int kHardShapeCount = 29;

  static const ShapeCatalogue& Get();

  // Nine shapes for Classic and Bomb, all 29 for Hard; the first nine are the same objects in both.
  const std::vector<ShapeMatrixPtr>& ShapesOf(GameMode mode) const;
  // The shape turned by `rotate` (0..3); rotation 0 returns the very same matrix, others a new one;
  // none for any other value.
  static ShapeMatrixPtr Rotated(int rotate, const ShapeMatrixPtr& matrix);

  std::vector<ShapeMatrixPtr> classic;  // entries 0..8
  std::vector<ShapeMatrixPtr> hard;     // the same nine, then entries 9..28

 private:
  ShapeCatalogue();
};

}  // namespace gridfall
