// A 2D box the pick ray ignores: an area whose rectangle the game reads (such as the hat area).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class BoxArea : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 center{};
  // The box's axis-aligned bounds in scene units.
  Rect WorldRect() const;
};

}  // namespace gridfall
