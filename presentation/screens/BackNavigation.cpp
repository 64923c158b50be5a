// One back press acts on the top screen, or, with none open, on the game being played.
#include "presentation/screens/BackNavigation.h"

#include "platform/Engine.h"
#include "presentation/screens/CanvasGame.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {

void BackNavigation::Back(Engine& engine) {
  const std::vector<CanvasGame*> screens = CanvasGame::OpenScreens(engine);
  if (!screens.empty()) return screens.front()->Back();
  // A press during a screen's close (the 0.2 s after a resume or a restart) would open a pause
  // screen that the close then plays on under.
  if (CanvasGame::AnyClosing(engine)) return;
  if (ScreenGame* game = ScreenGame::Current()) game->PauseFromBack();
}

void BackNavigation::Update() {
  if (engine().input().GetKeyDown(Key::Escape)) Back(engine());
}

}  // namespace gridfall
