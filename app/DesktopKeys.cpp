// 1, 2, 3, 4 start Classic, Bomb, Hard and Daily; L the leaderboards; T day or night; P pauses and resumes; R
// restarts from the pause screen. Esc is the back key of every scene (BackNavigation). Each game adds
// its own keys (ScreenGame::DesktopKeys): the skin, the other game, its controls, restart once over.
#include "app/DesktopKeys.h"

#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/GameNames.h"
#include "presentation/ThemeModeController.h"
#include "presentation/screens/CanvasPause.h"
#include "presentation/screens/ScreenGame.h"
#include "records/ModeTable.h"
#include "services/ScoreReport.h"

namespace gridfall {

namespace {

constexpr Key kModeKeys[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
static_assert(std::size(kModeKeys) == ModeTable::kCount, "one digit key per mode");

}  // namespace

void DesktopKeys::Install(Engine& engine) {
  GameObject& object = engine.CreateObject("DesktopKeys");
  engine.DontDestroyOnLoad(object);
  object.AddComponent<DesktopKeys>();
}

CanvasPause* DesktopKeys::OpenPauseScreen() const {
  GameObject* object = engine().Find("CanvasPause");
  // A screen the keys have already closed is on its way out.
  if (!object || object->handle() == closing_) return nullptr;
  return object->GetComponent<CanvasPause>();
}

void DesktopKeys::Update() {
  const Input& input = engine().input();
  ScreenGame* game = ScreenGame::Current();
  if (game && game->IsPaused()) {
    // The pause screen owns the game: only resume and restart reach it.
    if (input.GetKeyDown(Key::P)) Close(OpenPauseScreen(), false);
    if (input.GetKeyDown(Key::R)) Close(OpenPauseScreen(), true);
    return;
  }
  for (int mode = 0; mode < ModeTable::kCount; ++mode)
    if (input.GetKeyDown(kModeKeys[mode])) {
      GameController::gameMode = ModeTable::kModes[mode].mode;
      engine().scenes().LoadScene(Scenes::kGameScene);
    }
  if (input.GetKeyDown(Key::T)) ThemeModeController::ToogleThemeMode();
  if (input.GetKeyDown(Key::L)) ScoreReport::ButtonLeader(engine());
  if (!game) return;
  if (input.GetKeyDown(Key::P) && !game->IsOver()) game->PauseFromBack();
  game->DesktopKeys(input);
}

void DesktopKeys::Close(CanvasPause* pause, bool restart) {
  if (!pause) return;
  closing_ = pause->gameObject().handle();
  if (restart)
    pause->RestartGame();
  else
    pause->HidePanelMain();  // hiding the pause screen is the resume
}

}  // namespace gridfall
