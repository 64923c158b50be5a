// Buttons: the click runs every handler, in the order they were added; presses count their fingers.
#include "platform/Button.h"

namespace gridfall {

namespace {

void RunAll(const std::vector<std::function<void()>>& list) {
  // A copy: a handler may add handlers, or remove the button's whole screen.
  const std::vector<std::function<void()>> handlers = list;
  for (const auto& handler : handlers)
    if (handler) handler();
}

}  // namespace

void Button::Click() { RunAll(onClick); }

void Button::FingerDown() {
  if (++fingers_ == 1) RunAll(onPress);
}

void Button::FingerUp() {
  if (fingers_ == 0) return;
  if (--fingers_ == 0) RunAll(onRelease);
}

}  // namespace gridfall
