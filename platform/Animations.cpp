// The value-animation facility: delays, replacement of running animations, loops and completions.
#include "platform/Animations.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

namespace gridfall {

namespace {

// Float frame durations summed in double can land a hair short of the end; this absorbs it.
constexpr double kEndTolerance = 1e-6;

// Sums all four channels without clamping, so a By request on a channel at 0.75 with an amount of
// 0.5 aims at 1.25.
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A lerp that lands exactly on the target at the end, which a + (b - a) × 1 need not do.
template <class T>
T Towards(T from, T to, float eased) {
  return eased == 1 ? to : Lerp(from, to, eased);
}

// Where the animation runs on its loop, 0..1, before the ease.
float LoopProgress(const Animation& animation, double active) {
  // Guards the division below: a duration of zero or less sits at its end value from the first
  // step, even when it loops.
  if (animation.time <= 0) return 1;
  const double cycles = active / animation.time;
  if (animation.loop == LoopType::None) return static_cast<float>(std::min(cycles, 1.0));
  // The whole part counts finished passes and the rest is the place in the current one. With time
  // 2 and active 3.5, cycles is 1.75: Loop gives 0.75, while ping-pong is on its odd, backward
  // pass and gives 0.25.
  const double whole = std::floor(cycles);
  const float within = static_cast<float>(cycles - whole);
  if (animation.loop == LoopType::Loop) return within;
  return static_cast<long long>(whole) % 2 == 0 ? within : 1 - within;  // ping-pong comes back
}

}  // namespace

void Animations::Animate(GameObject& target, Animation animation) {
  const ObjectHandle handle = target.handle();
  // Waiting requests count as duplicates too, but finished entries do not, so a request can be
  // repeated right after StopAll.
  for (const Running& running : running_)
    if (!running.finished && running.target == handle && running.animation.SameParameters(animation)) return;
  Running added;
  // Identifies the entry for good, whereas its index shifts when finished entries are erased.
  added.sequence = nextSequence_++;
  added.target = handle;
  added.animation = std::move(animation);
  running_.push_back(std::move(added));
}

// Only marks the entries. An update callback may call this while Advance walks the list by index,
// so erasing here would shift the entries under that loop.
void Animations::StopAll(const GameObject& target) {
  for (Running& running : running_)
    if (running.target == target.handle()) running.finished = true;
}

// Stopped entries stay in the list until the end of the next Advance, so the flag has to be
// checked as well as the target.
bool Animations::IsAnimating(const GameObject& target) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const Running& r) { return !r.finished && r.target == target.handle(); });
}

std::size_t Animations::count() const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.finished; }));
}

void Animations::Advance(float deltaTime) {
  completions_.clear();
  // Requests made by update callbacks are appended past `count` and first advance next frame.
  const std::size_t count = running_.size();
  // Walks by index because an update callback can append to the vector and reallocate it, which
  // would invalidate iterators and references.
  for (std::size_t i = 0; i < count; ++i) {
    if (running_[i].finished) continue;
    // The handle is resolved anew each frame; once the object is gone the entry ends here without
    // queuing its completion.
    GameObject* object = running_[i].target.get();
    if (!object) {
      running_[i].finished = true;
      continue;
    }
    running_[i].elapsed += deltaTime;
    const Animation& animation = running_[i].animation;
    if (!running_[i].started) {
      if (running_[i].elapsed < animation.delay - kEndTolerance) continue;
      // Start values are read now, so an animation that waited out its delay continues from
      // wherever the object stands at this moment.
      Begin(running_[i], *object);
      // Runs before `started` is set, and EndOthers passes over entries that have not started.
      EndOthers(running_[i]);
      running_[i].started = true;
    }
    // Time past the delay is kept: with a delay of 0.5 and 0.6 elapsed, the first step already
    // shows 0.1 seconds of motion.
    const double active = running_[i].elapsed - animation.delay;
    const bool done = animation.loop == LoopType::None && active >= animation.time - kEndTolerance;
    // A finished animation gets exactly 1 rather than a ratio a hair below it. `animation` must
    // not be used after this call, since the callback inside may reallocate the list.
    Apply(running_[i], *object, done ? 1.0f : LoopProgress(animation, active));
    // The update callback may have stopped this very animation; then it ends without completing.
    if (!done || running_[i].finished) continue;
    running_[i].finished = true;
    // Queued rather than called here, so every entry has taken its step before any completion
    // runs. Moving it out is fine because the entry is about to be erased.
    if (running_[i].animation.onComplete) completions_.push_back(std::move(running_[i].animation.onComplete));
  }
  RunCompletions();
  // Keeps the order of the survivors, on which the request order of completions depends. Requests
  // added by completions are unfinished and so stay.
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return r.finished; }),
                 running_.end());
}

void Animations::RunCompletions() {
  // In request order, since the animations were walked in that order.
  for (std::size_t i = 0; i < completions_.size(); ++i) {
    // The target is checked just before each call, so a completion that removes an object also
    // silences later completions bound to it.
    const Completion& completion = completions_[i];
    // A completion made without a target belongs to no object and always runs.
    if (completion.target != ObjectHandle() && !completion.target.get()) continue;
    completion.call();
  }
}

// Local and world space are not compared, so a local Move replaces a world Move of the same
// manner, while a Move To and a Move By run side by side.
void Animations::EndOthers(const Running& starting) {
  for (Running& other : running_) {
    if (other.finished || !other.started || other.sequence == starting.sequence) continue;
    if (other.target == starting.target && other.animation.kind == starting.animation.kind &&
        other.animation.manner == starting.animation.manner)
      other.finished = true;  // ends where it stands, without its completion
  }
}

// Reduces the manner to a fixed start and end pair, so Apply only has to interpolate and never
// looks at the manner.
void Animations::Begin(Running& running, GameObject& object) {
  const Animation& animation = running.animation;
  Vec3 current{};
  switch (animation.kind) {
    case AnimationKind::Move:
    case AnimationKind::Shake:
      current = animation.local ? object.localPosition() : object.position();
      break;
    case AnimationKind::Scale:
      current = object.localScale();
      break;
    case AnimationKind::Rotate:
      current = animation.local ? object.localEulerAngles() : object.eulerAngles();
      break;
    case AnimationKind::Fade:
    case AnimationKind::Tint: {
      running.spriteRenderer = object.GetComponent<SpriteRenderer>();
      running.image = object.GetComponent<Image>();
      running.textLabel = object.GetComponent<TextLabel>();
      // The first colour holder found gives the start colour.
      Color start = Color::White();
      // Each later line overrides the one before: the sprite renderer wins over the image, and the
      // image over the label.
      if (running.textLabel) start = running.textLabel->color;
      if (running.image) start = running.image->color;
      if (running.spriteRenderer) start = running.spriteRenderer->color;
      // Starting from the current colour lets a Fade change alpha alone and keep red, green and
      // blue.
      Color target = start;
      if (animation.kind == AnimationKind::Fade)
        target.a = animation.color.a;
      else
        target = animation.color;
      if (animation.manner == AnimationManner::By)
        target =
            Add(start, animation.kind == AnimationKind::Fade ? Color{0, 0, 0, animation.color.a} : animation.color);
      running.startColor = animation.manner == AnimationManner::From ? target : start;
      running.endColor = animation.manner == AnimationManner::From ? start : target;
      return;
    }
    case AnimationKind::Value:
      return;
  }
  // Both ends hold the resting position; the request's vector is the shake's amount, not a
  // destination, and its manner plays no part.
  if (animation.kind == AnimationKind::Shake) {
    running.startVector = running.endVector = current;
    return;
  }
  // With the object at x = 3 and a vector of x = 2, To runs from 3 to 2, By from 3 to 5, and From
  // from 2 to 3.
  switch (animation.manner) {
    case AnimationManner::To:
      running.startVector = current;
      running.endVector = animation.vector;
      break;
    case AnimationManner::By:
      running.startVector = current;
      running.endVector = current + animation.vector;
      break;
    case AnimationManner::From:
      running.startVector = animation.vector;
      running.endVector = current;
      break;
  }
}

void Animations::Apply(Running& running, GameObject& object, float progress) {
  const Animation& animation = running.animation;
  const float eased = ApplyEase(animation.ease, progress);
  switch (animation.kind) {
    case AnimationKind::Move: {
      const Vec3 position = Towards(running.startVector, running.endVector, eased);
      if (animation.local)
        object.setLocalPosition(position);
      else
        object.setPosition(position);
      break;
    }
    case AnimationKind::Scale:
      object.setLocalScale(Towards(running.startVector, running.endVector, eased));
      break;
    case AnimationKind::Rotate: {
      const Vec3 angles = Towards(running.startVector, running.endVector, eased);
      if (animation.local)
        object.setLocalEulerAngles(angles);
      else
        object.setEulerAngles(angles);
      break;
    }
    case AnimationKind::Fade: {
      // All holders receive the same alpha, even if they began with different ones, because only
      // one start colour was kept.
      const float alpha = Towards(running.startColor.a, running.endColor.a, eased);
      if (running.spriteRenderer) running.spriteRenderer->color.a = alpha;
      if (running.image) running.image->color.a = alpha;
      if (running.textLabel) running.textLabel->color.a = alpha;
      break;
    }
    case AnimationKind::Tint: {
      const Color color = Towards(running.startColor, running.endColor, eased);
      if (running.spriteRenderer) running.spriteRenderer->color = color;
      if (running.image) running.image->color = color;
      if (running.textLabel) running.textLabel->color = color;
      break;
    }
    case AnimationKind::Value: {
      if (!running.animation.onUpdate) break;
      // Moved out while it runs: the callback may request animations and so move this list.
      auto onUpdate = std::move(running.animation.onUpdate);
      const float from = animation.fromValue, to = animation.toValue;
      // Taken before the callback, while `running` still refers into the list. The index stays
      // right afterwards because entries are only appended or marked during the walk.
      const std::size_t index = static_cast<std::size_t>(&running - running_.data());
      onUpdate(Towards(from, to, eased));
      running_[index].animation.onUpdate = std::move(onUpdate);
      break;
    }
    case AnimationKind::Shake: {
      // Random offsets within the amount, shrinking to nothing, so the shake ends where it began.
      const float left = 1 - progress;
      Random& random = Random::Effects();
      Vec3 offset{};
      if (left > 0) {
        offset.x = random.Range(-1.0f, 1.0f) * animation.vector.x * left;
        offset.y = random.Range(-1.0f, 1.0f) * animation.vector.y * left;
        offset.z = random.Range(-1.0f, 1.0f) * animation.vector.z * left;
      }
      // Offsets are added to the stored start, not to the current position, so they do not pile up
      // from frame to frame.
      const Vec3 position = running.startVector + offset;
      if (animation.local)
        object.setLocalPosition(position);
      else
        object.setPosition(position);
      break;
    }
  }
}

}  // namespace gridfall
