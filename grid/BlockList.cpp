// Refills, lays out, removes and swaps the tray's pieces.
#include "grid/BlockList.h"

#include <algorithm>
#include <cassert>

#include "grid/Block.h"
#include "grid/BlockRandomData.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/LayoutRules.h"
#include "grid/core/GridRules.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rectangle.h"
#include "presentation/AudioManager.h"
#include "presentation/Utilities.h"

namespace gridfall {

// Pieces listed before Start runs are dropped from the list here, so the tray has to be filled
// afterwards.
void BlockList::Start() { listBlocks.clear(); }

GameMode BlockList::Mode() const { return board ? board->gameMode : GameController::gameMode; }

// The mode is set here, before the caller runs RandomBlock, because a random draw picks its
// catalogue by it.
Block& BlockList::CreatePiece() {
  GameObject& object = engine().Instantiate(blockPrefab);
  Block* block = object.GetComponent<Block>();
  assert(block && "the piece template carries a Block");
  block->gameMode = Mode();
  return *block;
}

void BlockList::RandomBlocks(const std::vector<BlockData>* listBlockData) {
  const GameMode mode = Mode();
  // Leaves before the sound and the layout when the mode wants no new pieces, so callers may ask
  // after every change. Saved pieces pass the same test, so they too are added only when a refill
  // is due.
  if (!GridRules::NeedsRefill(mode, static_cast<int>(listBlocks.size()))) return;

  AudioManager::Play(&AudioManager::newBlocks);
  maxHeight = Board::tileHeight * 6;
  // A piece six cells high just fills the tray: with a tile height of 1 and a tray height of 3,
  // the scale is 0.5. A zero tile height gives 1.
  scale = maxHeight > 0 ? blockListHeight / maxHeight : 1;
  const float viewWidth = Utilities::OrthographicBounds().size.x;
  // New pieces wait off the right edge of the view and slide into their slots.
  const Vec3 offStage{1.5f * viewWidth, 0, 0};

  if (listBlockData) {
    for (const BlockData& record : *listBlockData) {
      Block& piece = CreatePiece();
      piece.RandomBlock(false, record.matrix, record.blockColor);
      piece.gameObject().SetParent(&gameObject(), false);
      piece.gameObject().setLocalPosition(offStage);
      listBlocks.push_back(piece.gameObject().GetRef<Block>());
    }
  } else {
    std::vector<ShapeMatrix> masks;
    // The tray list points into masks, so masks must not reallocate while it grows. One mask is
    // pushed for each held piece, even a dead one, so this reservation is enough; without it the
    // earlier pointers would dangle.
    masks.reserve(listBlocks.size());
    std::vector<const ShapeMatrix*> tray;
    for (const Ref<Block>& held : listBlocks) {
      masks.push_back(held ? held->CellMask() : ShapeMatrix());
      tray.push_back(held ? &masks.back() : nullptr);
    }
    const FitRules::Occupancy filled = board ? board->Occupancy() : FitRules::Occupancy{};
    const auto& colours = BlockRandomData::getSharedInstance().randomShapeColors;
    // Refill has already chosen shape and colour with the board and the held pieces in view, so
    // RandomBlock only builds the cells.
    for (const GridPiece& drawn : GridRules::Refill(mode, filled, tray, colours, Random::Shared())) {
      Block& piece = CreatePiece();
      piece.RandomBlock(false, drawn.shape, drawn.colour);
      piece.gameObject().SetParent(&gameObject(), false);
      piece.gameObject().setLocalPosition(offStage);
      listBlocks.push_back(piece.gameObject().GetRef<Block>());
    }
  }
  LayOut();
}

void BlockList::LayOut() {
  const float viewWidth = Utilities::OrthographicBounds().size.x;
  const GameObject* firstBackground = listBlockBgr[0].get();
  // The first background's width sets the scale of them all. With a tray height of 3 and a width
  // of 2, each is scaled by 1.5; with no rectangle the width counts as 1.
  const float backgroundWidth =
      firstBackground && firstBackground->rectangle() ? firstBackground->rectangle()->width() : 1.0f;
  for (std::size_t i = 0; i < listBlocks.size(); ++i) {
    Block* piece = listBlocks[i].get();
    // A piece that is gone is skipped but still uses up its index, so the others keep their slots.
    if (!piece) continue;
    GameObject& object = piece->gameObject();
    object.setLocalScale({scale, scale, scale});
    const float x = LayoutRules::TraySlotX(static_cast<int>(i), viewWidth);
    piece->posInBlockList = gameObject().localToWorld().TransformPoint({x, 0, 0});
    if (i < listBlockBgr.size())
      if (GameObject* background = listBlockBgr[i].get()) {
        background->setLocalPosition({x, 0, 0});
        const float k = blockListHeight / backgroundWidth;
        background->setLocalScale({k, k, k});
      }
    // Held pieces are animated as well as new ones: if slot 0 was emptied and the mode refills at
    // once, the pieces from slots 1 and 2 slide to 0 and 1.
    engine().animations().Animate(object, Animation::MoveTo(piece->posInBlockList).Time(0.5f));
  }
}

// Compares addresses, so a reference whose piece is gone gives null and never matches.
int BlockList::IndexOf(const Block& block) const {
  for (std::size_t i = 0; i < listBlocks.size(); ++i)
    if (listBlocks[i].get() == &block) return static_cast<int>(i);
  return -1;
}

// The piece must leave the list before the refill, which goes by the list's size. The block is
// destroyed here, so callers must not use it afterwards.
void BlockList::RemoveBlock(Block& block) {
  const int index = IndexOf(block);
  if (index >= 0) listBlocks.erase(listBlocks.begin() + index);
  engine().Destroy(block.gameObject());
  RandomBlocks(nullptr);
}

void BlockList::Reset() {
  for (const Ref<Block>& piece : listBlocks)
    if (piece) engine().Destroy(piece->gameObject());
  // Emptied first so that the refill sees a tray of size 0 and not the destroyed pieces.
  listBlocks.clear();
  RandomBlocks(nullptr);
}

void BlockList::ReplaceBlockWithSmallBlock(Block& block) {
  const Vec3 at = block.gameObject().position();
  const int index = IndexOf(block);
  Block& small = CreatePiece();
  GameObject& object = small.gameObject();
  object.setPosition(at);
  object.setEulerAngles(gameObject().eulerAngles());
  small.RandomBlock(true, nullptr, 0);
  object.SetParent(&gameObject(), true);
  object.setLocalScale({scale, scale, scale});
  // Overwriting the entry keeps the count and the order, so no refill or new layout is needed and
  // the neighbours stay put.
  if (index >= 0)
    listBlocks[index] = object.GetRef<Block>();
  else
    listBlocks.push_back(object.GetRef<Block>());
  // The slot position has to be copied before the old piece is destroyed; the single cell then
  // slides there from where the old piece was.
  small.posInBlockList = block.posInBlockList;
  engine().Destroy(block.gameObject());
  engine().animations().Animate(object, Animation::MoveTo(small.posInBlockList).Time(1.0f));
}

void BlockList::UpdateSkin() {
  for (const Ref<Block>& piece : listBlocks)
    if (piece) piece->UpdateSkin();
}

}  // namespace gridfall
