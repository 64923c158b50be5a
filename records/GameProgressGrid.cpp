// A saved grid game: the board's filled cells, the tray pieces, the score and the bomb counter.
#include "records/GameProgressGrid.h"

namespace gridfall {

void GameProgressGrid::SaveBlockList(std::vector<BlockData> bList) { blockList = std::move(bList); }

}  // namespace gridfall
