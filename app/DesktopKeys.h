// Keyboard shortcuts of the desktop program besides the menus: mode, theme, leaderboards, pause and
// resume, restart from the pause screen; the running game adds its own keys.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class CanvasPause;
class Engine;

class DesktopKeys : public Component {
 public:
  // Adds the shortcuts on an object that survives scene loads.
  static void Install(Engine& engine);

 protected:
  void Update() override;

 private:
  // The pause screen when it is up and the keys have not closed it already.
  CanvasPause* OpenPauseScreen() const;
  void Close(CanvasPause* pause, bool restart);

  ObjectHandle closing_;
};

}  // namespace gridfall
