// A 2D box read as a rectangle of the scene: the bounds of its transformed corners.
#include "platform/BoxArea.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

Rect BoxArea::WorldRect() const {
  Vec2 corners[4];
  const Vec2 half = size * 0.5f;
  Rectangle::CornersOf(gameObject().localToWorld(), center - half, center + half, corners);
  float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
  for (const Vec2& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  return {left, bottom, right - left, top - bottom};
}

}  // namespace gridfall
