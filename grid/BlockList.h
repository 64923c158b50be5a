// The tray: three slots of pieces, refilled by the mode's rule, with the rescue piece that keeps a
// fresh Classic or Bomb tray playable.
#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectHandle.h"
#include "platform/Prefab.h"
#include "records/BlockData.h"
#include "records/GameMode.h"

namespace gridfall {

class Block;
class Board;

class BlockList : public Component {
 public:
  int numRandomBlocks = 3;
  std::vector<Ref<Block>> listBlocks;  // in slot order
  float maxHeight = 0;                 // six cells
  float scale = 1;                     // of a piece resting in the tray
  float blockListHeight = 0;           // the tray's height, set by the controller
  Prefab blockPrefab;
  std::array<ObjectHandle, 3> listBlockBgr;  // slot backgrounds, each with a rectangle
  Ref<Board> board;                          // set by the scene: the rescue rule tests fits on it
  // The game's mode, from the board (the process-wide mode when there is none).
  GameMode Mode() const;

  // Refills the tray: from the saved pieces of a resumed game, or by drawing what the mode needs.
  void RandomBlocks(const std::vector<BlockData>* listBlockData);
  // A placed piece leaves the tray, which refills as the mode demands.
  void RemoveBlock(Block& block);
  // The magic hat: the piece becomes a single cell in the same slot.
  void ReplaceBlockWithSmallBlock(Block& block);
  void Reset();
  void UpdateSkin();
  // The piece's slot, or -1 when the tray does not hold it.
  int IndexOf(const Block& block) const;

 protected:
  void Start() override;

 private:
  Block& CreatePiece();
  void LayOut();
};

}  // namespace gridfall
