// Shows the running score and hands the resume and restart controls back to the grid game.
#include "presentation/screens/CanvasPause.h"

#include <string>

#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace gridfall {

void CanvasPause::Start() {
  if (GameController* controller = GameController::sharedGameController)
    if (textScore) textScore->text = "Score " + std::to_string(controller->pointsScored);
}

void CanvasPause::HidePanelMain() {
  if (GameController* controller = GameController::sharedGameController) controller->gameState = GameState::Playing;
  engine().Destroy(gameObject());
}

void CanvasPause::RestartGame() {
  if (GameController* controller = GameController::sharedGameController) controller->RestartGame();
  engine().Destroy(gameObject());
}

}  // namespace gridfall
