// A button: a press that starts and ends inside its object's rectangle clicks; press and release
// handlers follow the fingers that hold it down.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace gridfall {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  // The button goes down when its first finger presses it, and up when its last finger lifts,
  // leaves its rectangle or is cancelled.
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;

  void AddClickHandler(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  void AddPressHandler(std::function<void()> handler) { onPress.push_back(std::move(handler)); }
  void AddReleaseHandler(std::function<void()> handler) { onRelease.push_back(std::move(handler)); }
  void Click();  // runs the handlers in the order they were added

  // One more or one fewer finger holds the button; the handlers run on the first and the last.
  void FingerDown();
  void FingerUp();
  bool isHeld() const { return fingers_ > 0; }

 private:
  int fingers_ = 0;
};

}  // namespace gridfall
