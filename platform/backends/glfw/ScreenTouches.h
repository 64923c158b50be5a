// Fingers on a touch screen: the host's touch identifiers become the game's finger ids.
#pragma once

#include <map>
#include <vector>

#include "platform/Input.h"
#include "platform/backends/glfw/Letterbox.h"

namespace gridfall {

// Each new touch takes the smallest finger id not in use, and gives it back when it ends, so one
// finger at a time is always finger 0 whatever numbers the host hands out. Like the mouse, a touch
// that begins on the bars around the game area is ignored, and a touch that leaves the area is held
// at its edge. Hosts that report a touch twice are forgiven: a second start of a known touch moves
// it, and the end of an unknown one is dropped.
class ScreenTouches {
 public:
  // Points in framebuffer pixels, origin at the top-left, read against the current letterbox.
  void Begin(long identifier, Vec2 framebufferPoint, const Letterbox& letterbox);
  void Move(long identifier, Vec2 framebufferPoint, const Letterbox& letterbox);
  void End(long identifier, Vec2 framebufferPoint, const Letterbox& letterbox);
  void Cancel(long identifier);
  // The page lost the player's attention: every touch is cancelled where it last was.
  void CancelAll();

  int activeCount() const { return static_cast<int>(active_.size()); }
  // The events since the last call, in order. Motion of one finger between two polls is merged into
  // one Moved, because the input applies one event per finger and frame.
  std::vector<TouchEvent> TakeEvents();

 private:
  struct Finger {
    int id = 0;
    Vec2 last;
  };
  int FreeFingerId() const;
  void Push(int fingerId, TouchPhase phase, Vec2 gamePoint);

  std::map<long, Finger> active_;
  std::vector<TouchEvent> events_;
};

}  // namespace gridfall
