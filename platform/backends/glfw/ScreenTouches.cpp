// Fingers on a touch screen: identifiers to finger ids, the bars ignored, motion merged per poll.
#include "platform/backends/glfw/ScreenTouches.h"

#include <utility>

namespace gridfall {

// Maps host touch identifiers to small finger ids and queues their events until TakeEvents empties
// the queue. Begin adds an entry to active_, Move updates its last point, and End or Cancel
// removes it; an identifier without an entry is ignored by those three. Points are turned into
// game coordinates before they are stored or queued.
void ScreenTouches::Begin(long identifier, Vec2 framebufferPoint, const Letterbox& letterbox) {
  if (active_.count(identifier)) {
    Move(identifier, framebufferPoint, letterbox);
    return;
  }
  if (!letterbox.Contains(framebufferPoint)) return;
  const int fingerId = FreeFingerId();
  const Vec2 point = letterbox.ToGame(framebufferPoint);
  active_[identifier] = {fingerId, point};
  Push(fingerId, TouchPhase::Began, point);
}

void ScreenTouches::Move(long identifier, Vec2 framebufferPoint, const Letterbox& letterbox) {
  auto found = active_.find(identifier);
  if (found == active_.end()) return;
  Finger& finger = found->second;
  const Vec2 point = letterbox.ToGameClamped(framebufferPoint);
  if (point == finger.last) return;
  finger.last = point;
  // Only the newest event of this finger may absorb the motion, so the order of phases stays true.
  for (auto event = events_.rbegin(); event != events_.rend(); ++event) {
    // Other fingers' events are stepped over: after Moved 0, Moved 1, new motion of finger 0 still
    // updates the first entry.
    if (event->fingerId != finger.id) continue;
    if (event->phase == TouchPhase::Moved) {
      event->position = point;
      return;
    }
    // Stopping at a Began keeps the motion out of an earlier touch that had the same finger id.
    break;
  }
  Push(finger.id, TouchPhase::Moved, point);
}

void ScreenTouches::End(long identifier, Vec2 framebufferPoint, const Letterbox& letterbox) {
  auto found = active_.find(identifier);
  if (found == active_.end()) return;
  const int fingerId = found->second.id;
  // Erasing frees the finger id for the next Begin; the id was copied first because the erase
  // invalidates found.
  active_.erase(found);
  Push(fingerId, TouchPhase::Ended, letterbox.ToGameClamped(framebufferPoint));
}

void ScreenTouches::Cancel(long identifier) {
  auto found = active_.find(identifier);
  if (found == active_.end()) return;
  const Finger finger = found->second;
  active_.erase(found);
  Push(finger.id, TouchPhase::Cancelled, finger.last);
}

// Cancel erases the entry it is given, so the loop ends, and begin() is fetched anew each time
// because the old iterator is gone.
void ScreenTouches::CancelAll() {
  while (!active_.empty()) Cancel(active_.begin()->first);
}

std::vector<TouchEvent> ScreenTouches::TakeEvents() { return std::exchange(events_, {}); }

int ScreenTouches::FreeFingerId() const {
  // The smallest gap wins: with ids 0 and 2 in use the result is 1. The search ends because
  // active_ is finite.
  for (int id = 0;; ++id) {
    bool used = false;
    for (const auto& [identifier, finger] : active_) used = used || finger.id == id;
    if (!used) return id;
  }
}

void ScreenTouches::Push(int fingerId, TouchPhase phase, Vec2 gamePoint) {
  events_.push_back({fingerId, phase, gamePoint});
}

}  // namespace gridfall
