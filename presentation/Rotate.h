// A spinner: turns its object about the vertical axis at 100 degrees a second, for ever.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class Rotate : public Component {
 public:
  static constexpr float kDegreesPerSecond = 100;
  Vec3 angle{};  // the rotation, taken from the object at the start step

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace gridfall
