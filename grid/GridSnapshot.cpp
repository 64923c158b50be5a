// Builds saved-game records from the live board and tray.
#include "grid/GridSnapshot.h"

#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/Tile.h"

namespace gridfall {

// Reads the controller's score, then its board and tray where they exist, into a fresh record; a
// missing board or tray leaves that part at the record's defaults.
GameProgressGrid GridSnapshot::GetGameProgress(const GameController& gameController) {
  GameProgressGrid saved;
  saved.pointsScored = gameController.pointsScored;
  if (const Board* board = gameController.board.get()) {
    saved.bombGenerateCount = board->bombGenerateCount;
    // Empty cells keep the record's default entry, and a bomb is saved only as its count.
    for (int i = 0; i < Board::matrixWidth; ++i)
      for (int j = 0; j < Board::matrixHeight; ++j)
        if (const Tile* tile = board->matrixFill[i][j].get())
          saved.matrix[i][j] = TileData{tile->shapeName, tile->bombCount};
  }
  if (const BlockList* tray = gameController.blockList.get()) saved.SaveBlockList(SaveBlockList(*tray));
  return saved;
}

std::vector<BlockData> GridSnapshot::SaveBlockList(const BlockList& bList) {
  std::vector<BlockData> pieces;
  // Empty slots are skipped, so piece, gap, piece saves two entries, the second at index 1.
  for (const Ref<Block>& piece : bList.listBlocks)
    if (piece) pieces.push_back(BlockData{piece->renderMatrix, piece->shapeName});
  return pieces;
}

}  // namespace gridfall
