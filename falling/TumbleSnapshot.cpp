// A saved falling-block game, filled from the well's cell objects and the two pieces.
#include "falling/TumbleSnapshot.h"

#include "falling/GameManager.h"
#include "falling/TumbleTile.h"
#include "platform/GameObject.h"

namespace gridfall {

namespace {

// Fills a save record from the live game. GetGameProgress walks the well's tile objects, then
// describes the falling piece and the preview, taking the kind of each from its first child's
// colour through FirstCellColour, which gives 0 for a missing or childless piece.
int FirstCellColour(const ObjectHandle& piece) {
  const GameObject* object = piece.get();
  if (!object || object->childCount() == 0) return 0;
  const TumbleTile* tile = object->GetChild(0)->GetComponent<TumbleTile>();
  return tile ? tile->shapeColor : 0;
}

}  // namespace

GameProgressTumble TumbleSnapshot::GetGameProgress(const GameManager& gameManager) {
  GameProgressTumble progress;
  for (int row = 0; row < GameManager::nRow; ++row)
    for (int column = 0; column < GameManager::nCol; ++column)
      if (const TumbleTile* tile = gameManager.blockObjects[row][column].get())
        progress.matrix[row][column] = TileData{tile->shapeColor, 0};
  progress.currentBlockID = FirstCellColour(gameManager.currentBlock);
  // With no falling piece, the grid position keeps the record's initial values.
  if (const GameObject* piece = gameManager.currentBlock.get()) {
    progress.currentGridX = gameManager.CalculateXIndex(piece->position().x);
    progress.currentGridY = gameManager.CalculateYIndex(piece->position().y);
  }
  progress.nextBlockID = FirstCellColour(gameManager.nextBlock);
  progress.pointsScored = GameManager::score;
  // The level is not written here; LevelRules::Level derives it from this count, 37 rows giving
  // level 3.
  progress.rowsCleared = GameManager::rowsCleared;
  return progress;
}

}  // namespace gridfall
