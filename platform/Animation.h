// An animation request: what to animate on an object, towards what, over how long, and what follows.
#pragma once

#include <functional>
#include <string>

#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

enum class AnimationKind { Move, Scale, Rotate, Fade, Tint, Value, Shake };
// To: towards the value; By: the value is added to where the object stands when the animation
// starts; From: from the value back to where the object stands.
enum class AnimationManner { To, By, From };
enum class LoopType { None, Loop, PingPong };

// A completion call of a named operation on a target object; it is skipped when the target is gone.
// One made without a target belongs to no object and always runs.
struct Completion {
  std::string name;
  ObjectHandle target;
  std::function<void()> call;
  explicit operator bool() const { return static_cast<bool>(call); }
};

struct Animation {
  AnimationKind kind = AnimationKind::Move;
  AnimationManner manner = AnimationManner::To;
  Vec3 vector{};        // position, scale, Euler angles or shake amount
  Color color{};        // tint target; Fade uses color.a
  float fromValue = 0;  // Value: the numbers animated between
  float toValue = 0;
  float time = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::OutExpo;
  LoopType loop = LoopType::None;
  bool local = false;  // Move and Rotate: local space instead of world space
  Completion onComplete;
  std::function<void(float)> onUpdate;  // Value: receives the current number every frame

  // Builders; the defaults are time 1 s, no delay, ease out expo, no loop.
  static Animation MoveTo(Vec3 position);
  static Animation MoveBy(Vec3 offset);
  static Animation ScaleTo(Vec3 scale);
  static Animation ScaleFrom(Vec3 scale);
  static Animation RotateTo(Vec3 eulerDegrees);
  static Animation FadeTo(float alpha);
  static Animation TintTo(Color color);
  static Animation ValueTo(float from, float to, std::function<void(float)> onUpdate);
  static Animation Shake(Vec3 amount);

  Animation& Time(float seconds) {
    time = seconds;
    return *this;
  }
  Animation& Delay(float seconds) {
    delay = seconds;
    return *this;
  }
  Animation& WithEase(Ease value) {
    ease = value;
    return *this;
  }
  Animation& Loop(LoopType value) {
    loop = value;
    return *this;
  }
  Animation& Local() {
    local = true;
    return *this;
  }
  Animation& OnComplete(std::string name, ObjectHandle target, std::function<void()> call) {
    onComplete = Completion{std::move(name), target, std::move(call)};
    return *this;
  }

  // Same kind, manner, values, timing, ease, loop and completion: such a request is a duplicate.
  bool SameParameters(const Animation& other) const;
};

}  // namespace gridfall
