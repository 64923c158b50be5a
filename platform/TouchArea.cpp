// Touch areas: the box is tested in the object's own units, so scale and rotation come for free.
#include "platform/TouchArea.h"

#include <cmath>

#include "platform/GameObject.h"

namespace gridfall {

bool TouchArea::HitDepth(Vec2 scenePoint, float& depth) const {
  PlaneHit hit;
  if (!gameObject().HitPlane(scenePoint, hit)) return false;
  if (std::fabs(hit.local.x - center.x) > size.x * 0.5f || std::fabs(hit.local.y - center.y) > size.y * 0.5f)
    return false;
  depth = hit.depth;
  return true;
}

bool TouchArea::Contains(Vec2 scenePoint) const {
  float depth = 0;
  return HitDepth(scenePoint, depth);
}

}  // namespace gridfall
