// One piece: a bounding box of cell objects drawn in the skin's sprite for its colour index.
#pragma once

#include <vector>

#include "grid/core/ShapeMatrix.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"
#include "platform/Prefab.h"
#include "records/GameMode.h"

namespace gridfall {

class Block : public Component {
 public:
  GameMode gameMode = GameMode::Classic;          // set by the tray: the catalogue a random draw takes from
  int shapeName = 0;                              // the piece's colour index (not its shape index)
  ShapeMatrixPtr renderMatrix;                    // the shape as drawn, after rotation; never modified
  std::vector<std::vector<ObjectHandle>> matrix;  // [x][y]: the cell objects, none where no cell
  float blockWidth = 0;                           // at scale 1, paddings included
  float blockHeight = 0;
  Vec3 posInBlockList{};  // world position of the tray slot it returns to
  Prefab tilePrefab;

  // Builds the cells: from `shapeMatrix` in colour `blockShapeName` when given, else from a random
  // draw (the single cell when `isSmall`).
  void RandomBlock(bool isSmall, ShapeMatrixPtr shapeMatrix, int blockShapeName);
  // The number of cells the piece holds; read before they move to the board.
  int getPointScrored() const;
  // The top-left cell of the bounding box at the piece's position (x, y is its lower-left corner).
  Rect getTopLeftTileRect() const;
  void UpdateSkin();
  // The hint: the piece pulses around 1.5 × `blockHintScale` and its cells glow, for ever.
  void RunHintAnimation(Vec3 blockHintScale);
  void StopRunHintAnimation(Vec3 blockHintScale);
  // How opaque the cells are drawn: a held piece over a place it fits lets the highlight show through.
  void SetCellAlpha(float alpha);

  int width() const { return static_cast<int>(matrix.size()); }
  int height() const { return matrix.empty() ? 0 : static_cast<int>(matrix.front().size()); }
  // 1 where the piece still holds a cell object: the cells the fit tests look at.
  ShapeMatrix CellMask() const;
  // The live cell objects, x outer and y inner.
  std::vector<GameObject*> Cells() const;
};

}  // namespace gridfall
