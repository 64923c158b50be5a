// Keyboard shortcuts of the desktop program besides the menus: mode, skin, theme, pause and resume,
// restart from the pause and game-over screens and the switch between the two games.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class CanvasPause;
class Engine;
class GameManager;

class DesktopKeys : public Component {
 public:
  // Adds the shortcuts on an object that survives scene loads.
  static void Install(Engine& engine);

 protected:
  void Update() override;

 private:
  void FallingBlockKeys(GameManager& game, bool over);
  // The screen of that name when it is up and the keys have not closed it already.
  template <class Screen>
  Screen* OpenScreen(const char* name) const;
  void Close(CanvasPause* pause, bool restart);

  ObjectHandle closing_;
};

}  // namespace gridfall
