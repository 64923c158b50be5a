// Keyboard shortcuts of the desktop program besides the menus: mode, skin, theme, pause, restart,
// the switch between the two games, and the falling-block game's buttons on the arrow keys.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class Engine;
class GameManager;

class DesktopKeys : public Component {
 public:
  // Adds the shortcuts on an object that survives scene loads.
  static void Install(Engine& engine);

 protected:
  void Update() override;

 private:
  void FallingBlockKeys(GameManager& game);
  // Which arrow keys were down at the last frame, so that lifting one releases its button.
  bool heldLeft_ = false, heldRight_ = false, heldDown_ = false;
};

}  // namespace gridfall
