// The pressed look of a button: it shrinks a little the moment a finger goes down on it and comes
// back when that finger lifts or is cancelled; the button itself acts on the release, as ever.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class PressedLook : public Component {
 public:
  static constexpr float kPressedScale = 0.92f;
  bool pressed() const { return finger_ >= 0; }

 protected:
  void Update() override;

 private:
  void Release();
  int finger_ = -1;
  Vec3 restingScale_{1, 1, 1};
};

}  // namespace gridfall
