// The app's icon for home screens and the install prompt: a few glossy cells on a dark plate.
#pragma once

#include "platform/Sprite.h"

namespace gridfall::art {

class AppIcon {
 public:
  // A square of `size` pixels that fills its whole area, so launchers may cut it to any shape: the
  // cells keep to the middle four fifths, the part every mask leaves visible.
  static SpritePtr Paint(int size);
};

}  // namespace gridfall::art
