// A chosen mode becomes the current one only when the screen has gone, just before "GameScene" loads.
#include "presentation/screens/CanvasNewGame.h"

#include "platform/Engine.h"
#include "platform/GameServices.h"
#include "presentation/GameNames.h"

namespace gridfall {

void CanvasNewGame::Start() {
  CanvasGame::Start();
  if (GameServices* services = GameServices::Instance()) services->PrepareTickets();
}

void CanvasNewGame::Choose(GameMode mode) {
  gameMode = mode;
  CanvasGame::HidePanelMain();
}

void CanvasNewGame::DidHidePanelMain() {
  // The base removes this screen, so what follows is taken first.
  const GameMode chosen = gameMode;
  const auto setMode = setCurrentMode;
  Engine& host = engine();
  CanvasGame::DidHidePanelMain();
  if (chosen == GameMode::None) return;
  if (setMode) setMode(chosen);
  host.scenes().LoadScene(Scenes::kGameScene);
}

}  // namespace gridfall
