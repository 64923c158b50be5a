// Animation requests: the builders with their defaults, and what makes two requests the same.
#include "platform/Animation.h"

namespace gridfall {

namespace {
Animation Make(AnimationKind kind, AnimationManner manner, Vec3 vector = {}, Color color = {}) {
  Animation animation;
  animation.kind = kind;
  animation.manner = manner;
  animation.vector = vector;
  animation.color = color;
  return animation;
}
}  // namespace

Animation Animation::MoveTo(Vec3 position) { return Make(AnimationKind::Move, AnimationManner::To, position); }
Animation Animation::MoveBy(Vec3 offset) { return Make(AnimationKind::Move, AnimationManner::By, offset); }
Animation Animation::ScaleTo(Vec3 scale) { return Make(AnimationKind::Scale, AnimationManner::To, scale); }
Animation Animation::ScaleFrom(Vec3 scale) { return Make(AnimationKind::Scale, AnimationManner::From, scale); }
Animation Animation::RotateTo(Vec3 eulerDegrees) {
  return Make(AnimationKind::Rotate, AnimationManner::To, eulerDegrees);
}
Animation Animation::Shake(Vec3 amount) { return Make(AnimationKind::Shake, AnimationManner::To, amount); }
Animation Animation::TintTo(Color color) { return Make(AnimationKind::Tint, AnimationManner::To, {}, color); }

Animation Animation::FadeTo(float alpha) {
  Color color{};
  color.a = alpha;
  return Make(AnimationKind::Fade, AnimationManner::To, {}, color);
}

Animation Animation::ValueTo(float from, float to, std::function<void(float)> onUpdate) {
  Animation a = Make(AnimationKind::Value, AnimationManner::To);
  a.fromValue = from;
  a.toValue = to;
  a.onUpdate = std::move(onUpdate);
  return a;
}

bool Animation::SameParameters(const Animation& other) const {
  // Callbacks cannot be compared; a completion is the same when it names the same operation on the
  // same target, which is how the game tells its completions apart.
  return kind == other.kind && manner == other.manner && vector == other.vector && color == other.color &&
         fromValue == other.fromValue && toValue == other.toValue && time == other.time && delay == other.delay &&
         ease == other.ease && loop == other.loop && local == other.local && onComplete.name == other.onComplete.name &&
         onComplete.target == other.onComplete.target &&
         static_cast<bool>(onComplete) == static_cast<bool>(other.onComplete) &&
         static_cast<bool>(onUpdate) == static_cast<bool>(other.onUpdate);
}

}  // namespace gridfall
