// Animation requests: the builders with their defaults, and what makes two requests the same.
#include "platform/Animation.h"

namespace gridfall {

namespace {
Animation Make(AnimationKind kind, AnimationManner manner) {
  Animation animation;
  animation.kind = kind;
  animation.manner = manner;
  return animation;
}
}  // namespace

Animation Animation::MoveTo(Vec3 position) {
  Animation a = Make(AnimationKind::Move, AnimationManner::To);
  a.vector = position;
  return a;
}

Animation Animation::MoveBy(Vec3 offset) {
  Animation a = Make(AnimationKind::Move, AnimationManner::By);
  a.vector = offset;
  return a;
}

Animation Animation::ScaleTo(Vec3 scale) {
  Animation a = Make(AnimationKind::Scale, AnimationManner::To);
  a.vector = scale;
  return a;
}

Animation Animation::ScaleFrom(Vec3 scale) {
  Animation a = Make(AnimationKind::Scale, AnimationManner::From);
  a.vector = scale;
  return a;
}

Animation Animation::RotateTo(Vec3 eulerDegrees) {
  Animation a = Make(AnimationKind::Rotate, AnimationManner::To);
  a.vector = eulerDegrees;
  return a;
}

Animation Animation::FadeTo(float alpha) {
  Animation a = Make(AnimationKind::Fade, AnimationManner::To);
  a.color.a = alpha;
  return a;
}

Animation Animation::TintTo(Color color) {
  Animation a = Make(AnimationKind::Tint, AnimationManner::To);
  a.color = color;
  return a;
}

Animation Animation::ValueTo(float from, float to, std::function<void(float)> onUpdate) {
  Animation a = Make(AnimationKind::Value, AnimationManner::To);
  a.fromValue = from;
  a.toValue = to;
  a.onUpdate = std::move(onUpdate);
  return a;
}

Animation Animation::Shake(Vec3 amount) {
  Animation a = Make(AnimationKind::Shake, AnimationManner::To);
  a.vector = amount;
  return a;
}

bool Animation::SameParameters(const Animation& other) const {
  // Callbacks cannot be compared; a completion is the same when it names the same operation on the
  // same target, which is how the game tells its completions apart.
  return kind == other.kind && manner == other.manner && vector == other.vector && color == other.color &&
         fromValue == other.fromValue && toValue == other.toValue && time == other.time && delay == other.delay &&
         ease == other.ease && loop == other.loop && local == other.local &&
         onComplete.name == other.onComplete.name && onComplete.target == other.onComplete.target &&
         static_cast<bool>(onComplete) == static_cast<bool>(other.onComplete) &&
         static_cast<bool>(onUpdate) == static_cast<bool>(other.onUpdate);
}

}  // namespace gridfall
