// The rectangle of an interface element, as offsets of its corners from its object's position.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class GameObject;

// In the object's local units: under a canvas scaled 0.01 these are canvas units, 100 per scene unit.
class Rectangle : public Component {
 public:
  Vec2 offsetMin{-50, -50};  // lower-left corner
  Vec2 offsetMax{50, 50};    // upper-right corner

  float width() const { return offsetMax.x - offsetMin.x; }
  float height() const { return offsetMax.y - offsetMin.y; }
  void setSize(float width, float height);  // keeps the rectangle centred on its object
  // The four corners in scene units: bottom-left, bottom-right, top-right, top-left.
  void WorldCorners(Vec2 corners[4]) const;
  // Whether a scene point lies inside the rectangle.
  bool Contains(Vec2 scenePoint) const;

  // The corners of a local box from `min` to `max` under a transform, in the order above.
  static void CornersOf(const Mat4& localToWorld, Vec2 min, Vec2 max, Vec2 corners[4]);
  // The corners of an interface element drawn with `localToWorld`: its object's rectangle, or the
  // size a fresh rectangle has when the object carries none.
  static void ElementCorners(const GameObject& object, const Mat4& localToWorld, Vec2 corners[4]);
};

}  // namespace gridfall
