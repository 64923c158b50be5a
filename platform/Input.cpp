// Touch phases and keys, advanced once per frame from the events the backend queued.
#include "platform/Input.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace gridfall {

Key KeyFromName(const std::string& name) {
  std::string lower;
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower.size() == 1) {
    const char c = lower[0];
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
  }
  static const std::map<std::string, Key> named = {
      {"up", Key::Up},       {"down", Key::Down},           {"left", Key::Left},    {"right", Key::Right},
      {"space", Key::Space}, {"return", Key::Return},       {"enter", Key::Return}, {"escape", Key::Escape},
      {"esc", Key::Escape},  {"backspace", Key::Backspace}, {"tab", Key::Tab},
  };
  const auto found = named.find(lower);
  return found == named.end() ? Key::Unknown : found->second;
}

void Input::BeginFrame() {
  // Last frame's lifted fingers go; the others hold still until an event says otherwise.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& touch) {
                                  return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
                                }),
                 touches_.end());
  for (Touch& touch : touches_) touch.phase = TouchPhase::Stationary;

  // One event per finger per frame, in the order they came; the rest wait for later frames.
  fingersThisFrame_.clear();
  for (auto event = pending_.begin(); event != pending_.end();) {
    if (std::find(fingersThisFrame_.begin(), fingersThisFrame_.end(), event->fingerId) != fingersThisFrame_.end()) {
      ++event;
      continue;
    }
    fingersThisFrame_.push_back(event->fingerId);
    auto touch =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == event->fingerId; });
    if (touch == touches_.end()) {
      // A finger we have not seen go down still shows, with the phase it was reported with.
      touches_.push_back(Touch{event->fingerId, event->phase, event->position});
    } else {
      touch->phase = event->phase;
      touch->position = event->position;
    }
    event = pending_.erase(event);
  }

  // One press per key per frame: presses that came faster than the frames wait for the next ones,
  // so none is lost. A release waits behind a press of its key that has not been delivered yet.
  keysDown_.clear();
  std::size_t kept = 0;
  for (Key key : pendingKeys_) {
    if (keysDown_.insert(key).second)
      keysHeld_.insert(key);
    else
      pendingKeys_[kept++] = key;
  }
  pendingKeys_.resize(kept);
  kept = 0;
  for (Key key : pendingKeyUps_) {
    if (std::find(pendingKeys_.begin(), pendingKeys_.end(), key) == pendingKeys_.end())
      keysHeld_.erase(key);
    else
      pendingKeyUps_[kept++] = key;
  }
  pendingKeyUps_.resize(kept);
}

}  // namespace gridfall
