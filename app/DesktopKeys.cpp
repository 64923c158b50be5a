// 1, 2, 3 start Classic, Bomb and Hard; F the other game; S the next skin; T day or night; P pause;
// R restart. Esc is the back key of every scene. In the falling-block game the arrows hold its buttons,
// space drops, G the ghost.
#include "app/DesktopKeys.h"

#include "falling/GameManager.h"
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

// A held key is a held button: its press when it goes down, its release when it comes up.
void Follow(bool now, bool& before, GameManager& game, void (GameManager::*down)(), void (GameManager::*up)()) {
  if (now == before) return;
  before = now;
  (game.*(now ? down : up))();
}

}  // namespace

void DesktopKeys::Install(Engine& engine) {
  GameObject& object = engine.CreateObject("DesktopKeys");
  engine.DontDestroyOnLoad(object);
  object.AddComponent<DesktopKeys>();
}

void DesktopKeys::Update() {
  const Input& input = engine().input();
  if (input.GetKeyDown(Key::Digit1)) StartMode(engine(), GameMode::Classic);
  if (input.GetKeyDown(Key::Digit2)) StartMode(engine(), GameMode::Bomb);
  if (input.GetKeyDown(Key::Digit3)) StartMode(engine(), GameMode::Hard);
  if (input.GetKeyDown(Key::T)) ThemeModeController::ToogleThemeMode();
  if (GameManager* game = GameManager::sharedInstance) {
    FallingBlockKeys(*game);
    return;
  }
  heldLeft_ = heldRight_ = heldDown_ = false;
  GameController* controller = GameController::sharedGameController;
  if (!controller) return;
  if (input.GetKeyDown(Key::F)) engine().scenes().LoadScene("MainTumbleGame");
  if (input.GetKeyDown(Key::S)) controller->ChangeToNextSkin();
  if (input.GetKeyDown(Key::P) && controller->gameState == GameState::Playing) controller->PauseGame();
  if (input.GetKeyDown(Key::R)) controller->RestartGame();
}

void DesktopKeys::FallingBlockKeys(GameManager& game) {
  const Input& input = engine().input();
  // A tap that went down and up within one frame still holds its button for that frame.
  auto held = [&input](Key key) { return input.GetKey(key) || input.GetKeyDown(key); };
  Follow(held(Key::Left), heldLeft_, game, &GameManager::ButtonLeftDown, &GameManager::ButtonLeftUp);
  Follow(held(Key::Right), heldRight_, game, &GameManager::ButtonRightDown, &GameManager::ButtonRightUp);
  Follow(held(Key::Down), heldDown_, game, &GameManager::ButtonTurboDown, &GameManager::ButtonTurboUp);
  if (input.GetKeyDown(Key::Up)) game.ButtonRotateDown();
  if (input.GetKeyDown(Key::Space)) game.DropPiece();
  if (input.GetKeyDown(Key::G)) GameManager::showGhost = !GameManager::showGhost;
  if (input.GetKeyDown(Key::S)) game.UpdateSkin();
  if (input.GetKeyDown(Key::P)) game.PauseGame();
  if (input.GetKeyDown(Key::R)) GameManager::RestartGame();
  if (input.GetKeyDown(Key::F)) engine().scenes().LoadScene("GameScene");
}

}  // namespace gridfall
