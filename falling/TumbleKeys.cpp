// Turns the keyboard into presses and releases of the falling-block game's buttons, each frame.
#include "falling/TumbleKeys.h"

#include "falling/GameManager.h"
#include "platform/Engine.h"

namespace gridfall {

void TumbleKeys::Follow(Key key, bool& held, GameManager& game, void (GameManager::*down)(),
                        void (GameManager::*up)()) {
  const Input& input = engine().input();
  if (input.GetKeyDown(key)) {
    // A new press while the last one still holds: that one lifted between the frames.
    if (held) (game.*up)();
    (game.*down)();
    held = true;
    return;
  }
  if (held && !input.GetKey(key)) {
    held = false;
    (game.*up)();
  }
}

void TumbleKeys::Update() {
  GameManager* game = GameManager::sharedInstance;
  if (!game) return;
  if (game->pauseScreenOpen()) {
    // The pause screen covers the buttons; a key held into it lets go of its button.
    if (heldLeft_) game->ButtonLeftUp();
    if (heldRight_) game->ButtonRightUp();
    if (heldDown_) game->ButtonTurboUp();
    heldLeft_ = heldRight_ = heldDown_ = false;
    return;
  }
  Follow(Key::Left, heldLeft_, *game, &GameManager::ButtonLeftDown, &GameManager::ButtonLeftUp);
  Follow(Key::Right, heldRight_, *game, &GameManager::ButtonRightDown, &GameManager::ButtonRightUp);
  Follow(Key::Down, heldDown_, *game, &GameManager::ButtonTurboDown, &GameManager::ButtonTurboUp);
  const Input& input = engine().input();
  if (input.GetKeyDown(Key::Up)) game->ButtonRotateDown();
  if (input.GetKeyDown(Key::Space)) game->DropPiece();
  if (input.GetKeyDown(Key::G)) GameManager::showGhost = !GameManager::showGhost;
}

}  // namespace gridfall
