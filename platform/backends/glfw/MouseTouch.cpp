// The mouse as finger 0: a press begins a touch, motion while pressed moves it, the release ends it.
#include "platform/backends/glfw/MouseTouch.h"

#include <utility>

namespace gridfall {

// Queues touch events from mouse calls until TakeEvents hands them over and empties the queue.
// Only a press inside the game area sets pressed_; without it the other calls do nothing, so no
// motion or ending is queued without a beginning. Push keeps last_ current for Move and Cancel.
void MouseTouch::Press(Vec2 framebufferPoint, const Letterbox& letterbox) {
  if (pressed_ || !letterbox.Contains(framebufferPoint)) return;
  pressed_ = true;
  Push(TouchPhase::Began, letterbox.ToGame(framebufferPoint));
}

void MouseTouch::Move(Vec2 framebufferPoint, const Letterbox& letterbox) {
  if (!pressed_) return;
  const Vec2 point = letterbox.ToGameClamped(framebufferPoint);
  if (point == last_) return;
  // A Began at the back is left alone: a press at 10 moved to 12 and then 15 leaves Began 10,
  // Moved 15.
  if (!events_.empty() && events_.back().phase == TouchPhase::Moved) {
    events_.back().position = point;
    last_ = point;
    return;
  }
  Push(TouchPhase::Moved, point);
}

void MouseTouch::Release(Vec2 framebufferPoint, const Letterbox& letterbox) {
  if (!pressed_) return;
  pressed_ = false;
  Push(TouchPhase::Ended, letterbox.ToGameClamped(framebufferPoint));
}

void MouseTouch::Cancel() {
  if (!pressed_) return;
  pressed_ = false;
  Push(TouchPhase::Cancelled, last_);
}

std::vector<TouchEvent> MouseTouch::TakeEvents() { return std::exchange(events_, {}); }

void MouseTouch::Push(TouchPhase phase, Vec2 gamePoint) {
  events_.push_back({kFinger, phase, gamePoint});
  last_ = gamePoint;
}

}  // namespace gridfall
