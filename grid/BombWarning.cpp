// Hands the end of the explosion animation to the board of the running grid game.
#include "grid/BombWarning.h"

#include "grid/Board.h"
#include "grid/GameController.h"

namespace gridfall {

void BombWarning::didExploded() {
  GameController* controller = GameController::sharedGameController;
  if (controller && controller->board) controller->board->Explose();
}

}  // namespace gridfall
