// 1, 2, 3 start Classic, Bomb and Hard; S the next skin; T day or night; P pause; R restart. Esc is the back key of every scene.
#include "app/DesktopKeys.h"

#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/ThemeModeController.h"

namespace gridfall {

namespace {

void StartMode(Engine& engine, GameMode mode) {
  GameController::gameMode = mode;
  engine.scenes().LoadScene("GameScene");
}

}  // namespace

void DesktopKeys::Install(Engine& engine) {
  GameObject& object = engine.CreateObject("DesktopKeys");
  engine.DontDestroyOnLoad(object);
  object.AddComponent<DesktopKeys>();
}

void DesktopKeys::Update() {
  const Input& input = engine().input();
  GameController* controller = GameController::sharedGameController;
  if (input.GetKeyDown(Key::Digit1)) StartMode(engine(), GameMode::Classic);
  if (input.GetKeyDown(Key::Digit2)) StartMode(engine(), GameMode::Bomb);
  if (input.GetKeyDown(Key::Digit3)) StartMode(engine(), GameMode::Hard);
  if (input.GetKeyDown(Key::T)) ThemeModeController::ToogleThemeMode();
  if (!controller) return;
  if (input.GetKeyDown(Key::S)) controller->ChangeToNextSkin();
  if (input.GetKeyDown(Key::P) && controller->gameState == GameState::Playing) controller->PauseGame();
  if (input.GetKeyDown(Key::R)) controller->RestartGame();
}

}  // namespace gridfall
