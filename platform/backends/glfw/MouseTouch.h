// The mouse as finger 0: a press begins a touch, motion while pressed moves it, the release ends it.
#pragma once

#include <vector>

#include "platform/Input.h"
#include "platform/backends/glfw/Letterbox.h"

namespace gridfall {

// Presses on the black bars around the game area are ignored; once a touch has begun inside, its
// motion and its release are clamped to the edge of the game area, so a drag that leaves the area
// still ends where the player can see it.
class MouseTouch {
 public:
  static constexpr int kFinger = 0;

  // Points in framebuffer pixels, origin at the top-left, read against the current letterbox.
  void Press(Vec2 framebufferPoint, const Letterbox& letterbox);
  void Move(Vec2 framebufferPoint, const Letterbox& letterbox);
  void Release(Vec2 framebufferPoint, const Letterbox& letterbox);
  // The window lost the player's attention mid-drag: the touch is cancelled where it last was.
  void Cancel();

  bool pressed() const { return pressed_; }
  // The events since the last call. Motion between two polls is merged into one Moved, because the
  // input applies one event per finger and frame and a backlog of motion would lag behind the mouse.
  std::vector<TouchEvent> TakeEvents();

 private:
  void Push(TouchPhase phase, Vec2 gamePoint);

  std::vector<TouchEvent> events_;
  Vec2 last_;
  bool pressed_ = false;
};

}  // namespace gridfall
