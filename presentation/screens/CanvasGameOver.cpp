// The game-over screen's sounds, title and score count-up, and its restart control.
#include "presentation/screens/CanvasGameOver.h"

#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/Utilities.h"

namespace gridfall {

namespace {

void Play(AudioClipPtr AudioManager::*clip) {
  AudioManager* sounds = AudioManager::Instance();
  AudioManager::PlaySound(sounds ? sounds->*clip : nullptr);
}

}  // namespace

void CanvasGameOver::Start() {
  Play(&AudioManager::outOfMove);
  // The flag is set by the game right after it creates the screen, before this step runs.
  if (isBombExplode && textTitle) textTitle->text = "BOMB EXPLODED";
  engine().routines().After(gameObject(), kShowSeconds, "DidShowPanelMain", [this] { DidShowPanelMain(); });
}

void CanvasGameOver::DidShowPanelMain() {
  Play(&AudioManager::gameOver);
  GameController* controller = GameController::sharedGameController;
  if (controller && textFinalPoints)
    Utilities::CoroutineIncreasePoint(gameObject(), *textFinalPoints, 0.5f, 0, controller->pointsScored);
}

void CanvasGameOver::RestartGame() {
  if (GameController* controller = GameController::sharedGameController) controller->RestartGame();
  engine().Destroy(gameObject());
}

}  // namespace gridfall
