// On the main camera of every scene: the app runs at 60 frames per second.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class MainCameraController : public Component {
 public:
  static constexpr int kFramesPerSecond = 60;

 protected:
  void Awake() override;
};

}  // namespace gridfall
