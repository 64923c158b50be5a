// Esc, and the back button of the browser and of the phone: closes the top screen, pauses a running
// game, and on the main menu quits.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class BackNavigation : public Component {
 public:
  // What one press of back does now.
  static void Back(Engine& engine);

 protected:
  void Update() override;
};

}  // namespace gridfall
