// One back press acts on the top screen, or, with none open, on the game being played.
#include "presentation/screens/BackNavigation.h"

#include "platform/Engine.h"
#include "presentation/screens/CanvasGame.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {

void BackNavigation::Back(Engine& engine) {
  const std::vector<CanvasGame*> screens = CanvasGame::OpenScreens(engine);
  if (!screens.empty()) return screens.front()->Back();
  if (ScreenGame* game = ScreenGame::Current()) game->PauseFromBack();
}

void BackNavigation::Update() {
  if (engine().input().GetKeyDown(Key::Escape)) Back(engine());
}

}  // namespace gridfall
