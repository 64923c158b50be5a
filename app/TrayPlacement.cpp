// The finger path of a placement: press on the piece, move so its top-left cell is over the cell, lift.
#include "app/TrayPlacement.h"

#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "platform/BoxArea.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace gridfall {

namespace {

// Pieces slide into their slots when dealt; a press lands where the player sees the piece at rest.
constexpr long kMaximumSettleFrames = 120;

Block* PieceInSlot(const GameController& controller, int slot) {
  const BlockList* tray = controller.blockList.get();
  if (!tray || slot < 0 || slot >= static_cast<int>(tray->listBlocks.size())) return nullptr;
  return tray->listBlocks[slot].get();
}

// The centre of board cell [column, row], also for cells off the board.
Vec3 CellCentre(const Board& board, int column, int row) {
  const Vec3 origin = board.matrix[0][0]->position();
  const float pitch = Board::tileWidth + Board::padding;
  return {origin.x + pitch * column, origin.y - (Board::tileHeight + Board::padding) * row, 0};
}

}  // namespace

Block* TrayPlacement::PickUp(int slot, std::string& error) {
  GameController* controller = GameController::sharedGameController;
  if (!controller || !controller->board || !engine_.mainCamera()) {
    error = "needs a running grid game";
    return nullptr;
  }
  Block* piece = PieceInSlot(*controller, slot);
  if (!piece) {
    error = "tray slot " + std::to_string(slot) + " holds no piece";
    return nullptr;
  }
  const ObjectHandle handle = piece->gameObject().handle();
  for (long frame = 0; frame < kMaximumSettleFrames && handle && engine_.animations().IsAnimating(*handle); ++frame)
    runFrames_(1);
  if (!handle) {
    error = "the piece in tray slot " + std::to_string(slot) + " went away";
    return nullptr;
  }
  const Vec3 press = engine_.mainCamera()->WorldToScreenPoint(handle->position());
  engine_.input().Queue({0, TouchPhase::Began, {press.x, press.y}});
  runFrames_(1);
  return handle ? piece : nullptr;
}

void TrayPlacement::DragTo(Vec3 piecePosition) {
  const GameController& controller = *GameController::sharedGameController;
  // The piece follows the finger minus the pick-up offset, raised by the lift.
  const Vec3 finger = piecePosition - controller.deltaVector + controller.offset;
  const Vec3 release = engine_.mainCamera()->WorldToScreenPoint(finger);
  engine_.input().Queue({0, TouchPhase::Moved, {release.x, release.y}});
  runFrames_(1);
  engine_.input().Queue({0, TouchPhase::Ended, {release.x, release.y}});
  runFrames_(1);
}

bool TrayPlacement::Place(int slot, int column, int row, std::string& error) {
  Block* piece = PickUp(slot, error);
  if (!piece) return false;
  // Where the piece must stand for its top-left cell to be centred on the cell, at scale 1.
  const Vec3 cell = CellCentre(*GameController::sharedGameController->board, column, row);
  DragTo({cell.x + piece->blockWidth / 2 - Board::tileWidth / 2, cell.y - piece->blockHeight / 2 + Board::tileHeight / 2, 0});
  return true;
}

bool TrayPlacement::DropOnHat(int slot, std::string& error) {
  const GameController* controller = GameController::sharedGameController;
  if (!controller || !controller->hatBounds) {
    error = "needs a running grid game with its magic hat";
    return false;
  }
  if (!PickUp(slot, error)) return false;
  const Vec2 hat = controller->hatBounds->WorldRect().center();
  DragTo({hat.x, hat.y, 0});
  return true;
}

}  // namespace gridfall
