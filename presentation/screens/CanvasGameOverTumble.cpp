// The falling-block game-over screen's sound, count-up and buttons; it reaches the game only through ScreenGame.
#include "presentation/screens/CanvasGameOverTumble.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/Utilities.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {

void CanvasGameOverTumble::Start() {
  engine().routines().After(gameObject(), kShowSeconds, "DidShowPanelMain", [this] { DidShowPanelMain(); });
}

void CanvasGameOverTumble::DidShowPanelMain() {
  AudioManager* sounds = AudioManager::Instance();
  AudioManager::PlaySound(sounds ? sounds->gameOver : nullptr);
  const ScreenGame* game = ScreenGame::Current();
  if (game && textFinalPoints)
    Utilities::CoroutineIncreasePoint(gameObject(), *textFinalPoints, 0.5f, 0, game->ScreenPoints());
}

void CanvasGameOverTumble::HidePanelMain() { engine().Destroy(gameObject()); }

void CanvasGameOverTumble::RestartGame() {
  HidePanelMain();
  if (ScreenGame* game = ScreenGame::Current()) game->RestartFromScreen();
}

void CanvasGameOverTumble::BackToHome() {
  HidePanelMain();
  // The main menu; until it exists the grid game stands in for it.
  if (!engine().scenes().LoadScene("MainMenuScene")) engine().scenes().LoadScene("GameScene");
}

}  // namespace gridfall
