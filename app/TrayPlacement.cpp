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

Ref<Block> PieceInSlot(const GameController& controller, int slot) {
  const BlockList* tray = controller.blockList.get();
  if (!tray || slot < 0 || slot >= static_cast<int>(tray->listBlocks.size())) return {};
  return tray->listBlocks[slot];
}

// The centre of board cell [column, row], also for cells off the board; none without the board's cells.
bool CellCentre(const Board& board, int column, int row, Vec3& centre) {
  const GameObject* first = board.matrix[0][0].get();
  if (!first) return false;
  const Vec3 origin = first->position();
  const float pitch = Board::tileWidth + Board::padding;
  centre = {origin.x + pitch * column, origin.y - (Board::tileHeight + Board::padding) * row, 0};
  return true;
}

// The live controller as a reference that reads as none once frames have removed it.
Ref<GameController> LiveController() {
  GameController* controller = GameController::sharedGameController;
  return controller ? controller->gameObject().GetRef<GameController>() : Ref<GameController>();
}

const char* const kNoGame = "needs a running grid game";

}  // namespace

// Every reference that must survive the frames run here is a handle, checked after the frames.
Ref<Block> TrayPlacement::PickUp(int slot, std::string& error) {
  const Ref<GameController> controller = LiveController();
  if (!controller || !controller->board || !engine_.mainCamera()) {
    error = kNoGame;
    return {};
  }
  const Ref<Block> piece = PieceInSlot(*controller, slot);
  if (!piece) {
    error = "tray slot " + std::to_string(slot) + " holds no piece";
    return {};
  }
  for (long frame = 0; frame < kMaximumSettleFrames && piece && engine_.animations().IsAnimating(piece->gameObject());
       ++frame)
    runFrames_(1);
  const Camera* camera = engine_.mainCamera();
  if (!piece || !camera) {
    error = "the piece in tray slot " + std::to_string(slot) + " went away";
    return {};
  }
  const Vec3 press = camera->WorldToScreenPoint(piece->gameObject().position());
  engine_.input().Queue({0, TouchPhase::Began, {press.x, press.y}});
  runFrames_(1);
  if (!piece || !LiveController()) {
    error = "the piece in tray slot " + std::to_string(slot) + " went away";
    return {};
  }
  return piece;
}

bool TrayPlacement::DragTo(Vec3 piecePosition, std::string& error) {
  const Ref<GameController> controller = LiveController();
  const Camera* camera = engine_.mainCamera();
  if (!controller || !camera) {
    error = kNoGame;
    return false;
  }
  // The piece follows the finger minus the pick-up offset, raised by the lift.
  const Vec3 finger = piecePosition - controller->deltaVector + controller->offset;
  const Vec3 release = camera->WorldToScreenPoint(finger);
  engine_.input().Queue({0, TouchPhase::Moved, {release.x, release.y}});
  runFrames_(1);
  engine_.input().Queue({0, TouchPhase::Ended, {release.x, release.y}});
  runFrames_(1);
  return true;
}

bool TrayPlacement::Place(int slot, int column, int row, std::string& error) {
  const Ref<Block> piece = PickUp(slot, error);
  if (!piece) return false;
  const Ref<GameController> controller = LiveController();
  Vec3 cell{};
  if (!controller || !controller->board || !CellCentre(*controller->board, column, row, cell)) {
    error = kNoGame;
    return false;
  }
  // Where the piece must stand for its top-left cell to be centred on the cell, at scale 1.
  return DragTo({cell.x + piece->blockWidth / 2 - Board::tileWidth / 2,
                 cell.y - piece->blockHeight / 2 + Board::tileHeight / 2, 0},
                error);
}

bool TrayPlacement::DropOnHat(int slot, std::string& error) {
  const Ref<GameController> controller = LiveController();
  if (!controller || !controller->hatBounds) {
    error = "needs a running grid game with its magic hat";
    return false;
  }
  if (!PickUp(slot, error)) return false;
  if (!controller || !controller->hatBounds) {
    error = "needs a running grid game with its magic hat";
    return false;
  }
  const Vec2 hat = controller->hatBounds->WorldRect().center();
  return DragTo({hat.x, hat.y, 0}, error);
}

}  // namespace gridfall
