// The falling-block game-over screen's sound, count-up and buttons; it reaches the game only through ScreenGame.
#include "presentation/screens/CanvasGameOverTumble.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/GameNames.h"
#include "presentation/Utilities.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {

void CanvasGameOverTumble::DidShowPanelMain() {
  AudioManager::Play(&AudioManager::gameOver);
  const ScreenGame* game = ScreenGame::Current();
  // Without a current game the sound still plays and both labels keep the text they had.
  if (game && textFinalPoints)
    Utilities::CoroutineIncreasePoint(gameObject(), *textFinalPoints, kCountUpSeconds, 0, game->ScreenPoints());
  if (game && textBestScore) textBestScore->text = ScreenGame::BestScoreText(*game);
}

void CanvasGameOverTumble::RestartGame() {
  // Hiding comes first, so the screen no longer counts as open when the game restarts.
  HidePanelMain();
  if (ScreenGame* game = ScreenGame::Current()) game->RestartFromScreen();
}

void CanvasGameOverTumble::BackToHome() {
  // Back leads here too, so Esc on this screen goes home instead of merely closing it.
  HidePanelMain();
  engine().scenes().LoadScene(Scenes::kMainMenuScene);
}

}  // namespace gridfall
