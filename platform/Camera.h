// The orthographic camera: its view, background colour, screen and scene conversions, the pick ray.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

struct PickResult {
  ObjectHandle object;  // none when nothing was hit
  Vec3 point{};
  explicit operator bool() const { return static_cast<bool>(object); }
};

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the visible height in scene units
  Color backgroundColor = Color::Black();

  Vec2 viewSize() const;                       // scene units
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z of the result is 0
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The first touch area on the ray through the screen point: the nearest to the camera (the
  // smallest z); among equally near ones the one drawn on top (created last).
  PickResult Pick(Vec2 screenPoint) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace gridfall
