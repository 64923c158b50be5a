// Builds a piece's cells, answers its size and top-left cell, and runs its hint animation.
#include "grid/Block.h"

#include <algorithm>
#include <string>

#include "grid/BlockList.h"
#include "grid/BlockRandomData.h"
#include "grid/Board.h"
#include "grid/Tile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TouchArea.h"

namespace gridfall {

void Block::RandomBlock(bool isSmall, ShapeMatrixPtr shapeMatrix, int blockShapeName) {
  if (shapeMatrix) {
    shapeName = blockShapeName;
  } else {
    // The draw writes the colour into shapeName by reference. It reads gameMode, so that has to be
    // set before this call, as CreatePiece does.
    shapeMatrix = BlockRandomData::getRandomShapeData2(gameMode, isSmall, shapeName);
  }
  renderMatrix = std::move(shapeMatrix);
  const int w = renderMatrix->Width(), h = renderMatrix->Height();
  // Sized like the shape and filled with empty handles; positions the loop skips stay empty, and
  // CellMask, Cells and the cell count rely on that.
  matrix.assign(w, std::vector<ObjectHandle>(h));

  const float tw = Board::tileWidth, th = Board::tileHeight, p = Board::padding;
  blockWidth = (tw + p) * w;
  blockHeight = (th + p) * h;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      if (renderMatrix->At(x, y) <= 0) continue;
      GameObject& cell = engine().Instantiate(tilePrefab, &gameObject());
      // Cells are placed around the piece's centre, with row 0 at the top. With a tile width of 1
      // and no padding, a piece three wide gets its columns at x = -1, 0 and 1.
      cell.setLocalPosition({-blockWidth / 2 + tw / 2 + (tw + p) * x, blockHeight / 2 - th / 2 - (tw + p) * y, 0});
      cell.setName("Block Tile " + std::to_string(x) + " - " + std::to_string(y));
      if (auto* tile = cell.GetComponent<Tile>()) tile->ShowColour(shapeName);
      // At piece scale 1 a cell is one cell wide, whatever the size of its sprite.
      const auto* sprite = cell.GetComponent<SpriteRenderer>();
      const float drawn = sprite ? sprite->drawnSize().x : 0;
      // With a tile width of 1, a drawn width of 2 and a local scale of 0.5, the result is 0.25. A
      // cell with no sprite or no drawn width takes the tile width itself, which avoids dividing
      // by zero.
      const float scale = drawn > 0 ? tw / drawn * cell.localScale().x : tw;
      cell.setLocalScale({scale, scale, scale});
      matrix[x][y] = cell.handle();
    }

  if (auto* area = gameObject().GetComponent<TouchArea>()) {
    // Small pieces are easy to pick up: the area is at least five cells across.
    area->size = {std::max(blockWidth, 5 * (tw + p)), std::max(blockHeight, 5 * (th + p))};
    area->center = {};
  }
}

int Block::getPointScrored() const {
  int cells = 0;
  for (const auto& column : matrix)
    for (const ObjectHandle& cell : column)
      if (cell) ++cells;
  return cells;
}

// The block sizes are those at scale 1, so this matches the drawn cell only while the piece is at
// that scale. A 2 by 2 piece at the origin with unit tiles and no padding gives x = -1, y = 0.
Rect Block::getTopLeftTileRect() const {
  const Vec3 at = gameObject().position();
  return {at.x - blockWidth / 2, at.y + blockHeight / 2 - Board::tileHeight, Board::tileWidth, Board::tileHeight};
}

void Block::UpdateSkin() {
  for (GameObject* cell : Cells())
    if (auto* tile = cell->GetComponent<Tile>()) tile->UpdateSkin();
}

// Both kinds of animation loop without end, one on the piece and one on each cell, so
// StopRunHintAnimation has to be called to end them. It needs the resting scale passed in, since
// nothing here stores it.
void Block::RunHintAnimation(Vec3 blockHintScale) {
  Animations& animations = engine().animations();
  animations.Animate(gameObject(), Animation::ScaleTo(blockHintScale * 1.5f)
                                       .Delay(0.2f)
                                       .Time(0.3f)
                                       .WithEase(Ease::InOutBack)
                                       .Loop(LoopType::PingPong));
  for (GameObject* cell : Cells()) {
    const auto* sprite = cell->GetComponent<SpriteRenderer>();
    // The glow is worked out from the colour at this moment: white goes to 1.5 in each channel,
    // and alpha goes to 1.
    const Color c = sprite ? sprite->color : Color::White();
    animations.Animate(
        *cell, Animation::TintTo({c.r * 1.5f, c.g * 1.5f, c.b * 1.5f, 1}).Delay(0.2f).Time(0.3f).Loop(LoopType::Loop));
  }
}

void Block::StopRunHintAnimation(Vec3 blockHintScale) {
  Animations& animations = engine().animations();
  // The loop is stopped before the scale is set below; still running, it would overwrite that
  // scale.
  animations.StopAll(gameObject());
  // A scale never taken (a hint that found no piece) would hide the piece for good: the tray's
  // resting scale stands in for it.
  if (blockHintScale.x <= 0 || blockHintScale.y <= 0) {
    // With a tray scale of 0.5, a hint scale of zero becomes 0.5; a piece whose parent is not a
    // tray gets 1.
    const GameObject* parent = gameObject().parent();
    const BlockList* tray = parent ? parent->GetComponent<BlockList>() : nullptr;
    const float resting = tray ? tray->scale : 1.0f;
    blockHintScale = {resting, resting, resting};
  }
  gameObject().setLocalScale(blockHintScale);
  // Each cell has its own tint loop, which stopping the piece's animation does not cover. The
  // colour goes back to white and not to an earlier tint, as none was kept.
  for (GameObject* cell : Cells()) {
    animations.StopAll(*cell);
    if (auto* sprite = cell->GetComponent<SpriteRenderer>()) sprite->color = Color::White();
  }
}

void Block::SetCellAlpha(float alpha) {
  for (GameObject* cell : Cells())
    if (auto* sprite = cell->GetComponent<SpriteRenderer>()) sprite->color.a = alpha;
}

// Taken from the live handles and not from renderMatrix, so a cell that has left the piece no
// longer counts in a fit test.
ShapeMatrix Block::CellMask() const {
  ShapeMatrix mask(width(), height());
  for (int x = 0; x < width(); ++x)
    for (int y = 0; y < height(); ++y) mask.Set(x, y, matrix[x][y] ? 1 : 0);
  return mask;
}

// Empty positions and objects that are gone both give null and are left out. The result holds
// plain pointers, so use it at once and do not keep it.
std::vector<GameObject*> Block::Cells() const {
  std::vector<GameObject*> cells;
  for (const auto& column : matrix)
    for (const ObjectHandle& handle : column)
      if (GameObject* cell = handle.get()) cells.push_back(cell);
  return cells;
}

}  // namespace gridfall
