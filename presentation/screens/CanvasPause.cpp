// The pause screen hands resume, restart and home back to whichever game is current.
#include "presentation/screens/CanvasPause.h"

#include <string>

#include "platform/Engine.h"
#include "platform/TextLabel.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {

void CanvasPause::Start() {
  CanvasGame::Start();
  if (ScreenGame* game = ScreenGame::Current())
    if (textScore) textScore->text = "Score " + std::to_string(game->ScreenPoints());
}

void CanvasPause::RestartGame() {
  HidePanelMain();
  if (ScreenGame* game = ScreenGame::Current()) game->RestartFromScreen();
}

void CanvasPause::BackToHome() {
  if (isTumble)
    if (ScreenGame* game = ScreenGame::Current()) game->SaveBeforeHome();
  engine().scenes().LoadScene("MainMenuScene");
}

void CanvasPause::DidHidePanelMain() {
  if (ScreenGame* game = ScreenGame::Current()) game->ResumeFromPause();
  CanvasGame::DidHidePanelMain();
}

}  // namespace gridfall
