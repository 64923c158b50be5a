// The saved-game snapshot of a running grid game. It lives with the grid rather than the records,
// which know nothing of boards and trays.
#pragma once

#include <vector>

#include "records/BlockData.h"
#include "records/GameProgressGrid.h"

namespace gridfall {

class BlockList;
class GameController;

class GridSnapshot {
 public:
  // Board cells, tray pieces, score and bomb counter of the controller's game, as a new record.
  static GameProgressGrid GetGameProgress(const GameController& gameController);
  // The tray pieces in slot order; each shares its piece's shape matrix rather than copying it.
  static std::vector<BlockData> SaveBlockList(const BlockList& bList);
};

}  // namespace gridfall
