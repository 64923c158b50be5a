// The orthographic camera: the view it covers, conversions between screen pixels and the scene, the pick ray.
#include "platform/Camera.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TouchArea.h"

namespace gridfall {

namespace {
// Touch areas this close in depth count as equally near; the later one is on top.
constexpr float kSameDepth = 1e-4f;
}  // namespace

Vec2 Camera::viewSize() const {
  const Vec2 screen = engine().screenSize();
  const float height = 2 * orthographicSize;
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  return {aspect * height, height};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
  const Vec2 screen = engine().screenSize();
  const Vec2 view = viewSize();
  const Vec3 center = gameObject().position();
  const float u = screen.x > 0 ? screenPoint.x / screen.x - 0.5f : 0;
  const float v = screen.y > 0 ? screenPoint.y / screen.y - 0.5f : 0;
  return {center.x + u * view.x, center.y + v * view.y, 0};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec2 screen = engine().screenSize();
  const Vec2 view = viewSize();
  const Vec3 center = gameObject().position();
  const float u = view.x != 0 ? (world.x - center.x) / view.x + 0.5f : 0.5f;
  const float v = view.y != 0 ? (world.y - center.y) / view.y + 0.5f : 0.5f;
  // Depth is the distance in front of the camera.
  return {u * screen.x, v * screen.y, world.z - center.z};
}

PickResult Camera::Pick(Vec2 screenPoint) const {
  const Vec3 scene = ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  PickResult result;
  float nearest = 0;
  for (const TouchArea* area : engine().touchAreas()) {
    const GameObject& object = area->gameObject();
    if (object.destroyed() || !area->enabled || !object.activeInHierarchy()) continue;
    float depth = 0;
    if (!area->HitDepth({scene.x, scene.y}, depth)) continue;
    // Areas come in the order they were made, so on a tie the later one wins.
    if (result && depth > nearest + kSameDepth) continue;
    result.object = object.handle();
    nearest = depth;
  }
  result.point = {scene.x, scene.y, nearest};
  return result;
}

void Camera::Awake() { engine().RegisterCamera(this); }

void Camera::OnDestroy() { engine().UnregisterCamera(this); }

}  // namespace gridfall
