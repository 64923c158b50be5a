// Keyboard shortcuts of the desktop program besides the menus: mode, skin, theme, pause, restart.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class Engine;

class DesktopKeys : public Component {
 public:
  // Adds the shortcuts on an object that survives scene loads.
  static void Install(Engine& engine);

 protected:
  void Update() override;
};

}  // namespace gridfall
