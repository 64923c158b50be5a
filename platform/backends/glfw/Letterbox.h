// The game area inside the window: the portrait aspect kept, centred, with black bars around it.
#pragma once

#include "platform/Math.h"

namespace gridfall {

class Letterbox {
 public:
  // The game is nine wide by sixteen tall, whatever shape the window has.
  static constexpr float kAspect = 9.0f / 16.0f;

  // The largest area of the aspect that fits the framebuffer (pixels), centred in it.
  static Letterbox Fit(Vec2 framebuffer, float aspect = kAspect);

  // In framebuffer pixels, origin at the bottom-left, whole pixels.
  const Rect& area() const { return area_; }
  Vec2 framebuffer() const { return framebuffer_; }

  // Framebuffer points come from the window with the origin at the top-left; game points have the
  // origin at the bottom-left of the game area.
  Vec2 ToGame(Vec2 framebufferPoint) const;
  bool Contains(Vec2 framebufferPoint) const;
  // The game point nearest to the framebuffer point, inside the game area.
  Vec2 ToGameClamped(Vec2 framebufferPoint) const;

 private:
  Rect area_;
  Vec2 framebuffer_;
};

}  // namespace gridfall
