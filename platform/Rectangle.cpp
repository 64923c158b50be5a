// Interface rectangles: sizing around the object, corners in the scene, and hit tests.
#include "platform/Rectangle.h"

#include "platform/GameObject.h"

namespace gridfall {

// Turns two local corner offsets into scene corners and tests points against them. Both corner
// queries end in CornersOf, one with the object's own transform, the other with the caller's. The
// hit test works the other way, comparing in local units.
void Rectangle::setSize(float width, float height) {
  offsetMin = {-width * 0.5f, -height * 0.5f};
  offsetMax = {width * 0.5f, height * 0.5f};
}

void Rectangle::CornersOf(const Mat4& localToWorld, Vec2 min, Vec2 max, Vec2 corners[4]) {
  const Vec3 local[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
  for (int i = 0; i < 4; ++i) {
    const Vec3 scene = localToWorld.TransformPoint(local[i]);
    corners[i] = {scene.x, scene.y};
  }
}

void Rectangle::ElementCorners(const GameObject& object, const Mat4& localToWorld, Vec2 corners[4]) {
  if (const Rectangle* rectangle = object.rectangle()) {
    CornersOf(localToWorld, rectangle->offsetMin, rectangle->offsetMax, corners);
    return;
  }
  // A default-constructed rectangle supplies the size, so this fallback follows the member
  // defaults.
  const Rectangle fresh;
  CornersOf(localToWorld, fresh.offsetMin, fresh.offsetMax, corners);
}

void Rectangle::WorldCorners(Vec2 corners[4]) const {
  CornersOf(gameObject().localToWorld(), offsetMin, offsetMax, corners);
}

bool Rectangle::Contains(Vec2 scenePoint) const {
  PlaneHit hit;
  if (!gameObject().HitPlane(scenePoint, hit)) return false;
  // Edges count as inside: with the default offsets, a local x of exactly 50 still hits.
  return hit.local.x >= offsetMin.x && hit.local.x <= offsetMax.x && hit.local.y >= offsetMin.y &&
         hit.local.y <= offsetMax.y;
}

}  // namespace gridfall
