// A box-shaped touch area that the camera's pick ray can hit.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class TouchArea : public Component {
 public:
  Vec2 size{1, 1};  // in the object's local units, centred on it plus `center`
  Vec2 center{};
  // Whether the scene point lies inside the box, the object's transform applied.
  bool Contains(Vec2 scenePoint) const;
  // The scene depth where the view ray through the point meets the box; false when it misses.
  bool HitDepth(Vec2 scenePoint, float& depth) const;
};

}  // namespace gridfall
