// The soft glow behind a board or a well, which breathes for as long as it exists.
#pragma once

#include "platform/ObjectHandle.h"

namespace gridfall {

class SpriteRenderer;

class BreathingGlow {
 public:
  static constexpr float kAlpha = 150 / 255.0f;  // the glow fades to this and back
  static constexpr float kSeconds = 1.0f;        // one way

  // Starts the endless fade of `glow`; nothing without one.
  static void Start(const Ref<SpriteRenderer>& glow);
};

}  // namespace gridfall
