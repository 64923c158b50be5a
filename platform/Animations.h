// The value-animation facility: runs animation requests on objects with the replacement rules.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Animation.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class GameObject;
class Image;
class SpriteRenderer;
class TextLabel;

// Rules, applied here so that callers stay simple:
// - a request exactly like one already waiting or running on the same object is dropped;
// - when an animation starts (after its delay) while another of the same kind and manner runs on
//   the same object, the running one ends where it stands, without its completion;
// - StopAll ends every animation of an object where it stands;
// - Loop restarts from the start values, PingPong runs back and forth; neither completes;
// - the start values are read when the animation starts, not when it is requested;
// - a request made during a frame's updates takes its first step in that frame's animation phase;
// - animations run whether or not their object is active, and end silently when it is removed.
class Animations {
 public:
  void Animate(GameObject& target, Animation animation);
  void StopAll(const GameObject& target);
  bool IsAnimating(const GameObject& target) const;
  // Animations waiting for their delay or running, over all objects.
  std::size_t count() const;

  // The frame's animation phase: advances every animation, applies its value, then runs the
  // completions of the animations that ended, in the order they were requested.
  void Advance(float deltaTime);

 private:
  struct Running {
    std::uint64_t sequence;
    ObjectHandle target;
    Animation animation;
    double elapsed = 0;  // since the request, delay included
    bool started = false;
    bool finished = false;
    Vec3 startVector{};
    Vec3 endVector{};
    Color startColor{};
    Color endColor{};
    // Fade and Tint: the colour holders found when the animation starts.
    SpriteRenderer* spriteRenderer = nullptr;
    Image* image = nullptr;
    TextLabel* textLabel = nullptr;
  };
  void Begin(Running& running, GameObject& object);
  void Apply(Running& running, GameObject& object, float progress);
  void EndOthers(const Running& starting);
  void RunCompletions();

  std::vector<Running> running_;
  std::vector<Completion> completions_;  // of the current frame, reused
  std::uint64_t nextSequence_ = 1;
};

}  // namespace gridfall
