// Touches with their phases and keys pressed this frame, built from the backend's raw events.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace gridfall {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin at the bottom-left
};

enum class Key {
  Unknown,
  Up,
  Down,
  Left,
  Right,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};
// "Up", "space", "a", "7", ... (case-insensitive); Key::Unknown for anything else.
Key KeyFromName(const std::string& name);

// What a backend reports: a finger going down, moving, lifting or being cancelled.
struct TouchEvent {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Cancelled
  Vec2 position;
};

class Input {
 public:
  // Queues raw events; each frame applies at most one event per finger, so a press and a release
  // reported together still show as two frames: one Began, one Ended.
  void Queue(const TouchEvent& event) { pending_.push_back(event); }
  void QueueKeyDown(Key key) { pendingKeys_.push_back(key); }
  void QueueKeyUp(Key key) { pendingKeyUps_.push_back(key); }

  // Advances to a new frame: ended and cancelled touches of the last frame go, moved ones become
  // stationary, and the queued events apply.
  void BeginFrame();

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  bool GetKeyDown(Key key) const { return keysDown_.count(key) > 0; }
  bool GetKey(Key key) const { return keysHeld_.count(key) > 0; }

 private:
  std::deque<TouchEvent> pending_;
  std::vector<Key> pendingKeys_;
  std::vector<Key> pendingKeyUps_;
  std::vector<Touch> touches_;
  std::set<Key> keysDown_;
  std::set<Key> keysHeld_;
  std::vector<int> fingersThisFrame_;  // kept between frames so that a frame allocates nothing
};

}  // namespace gridfall
