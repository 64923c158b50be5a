// Buttons: the click runs every handler, in the order they were added.
#include "platform/Button.h"

namespace gridfall {

void Button::Click() {
  // A copy: a handler may add handlers, or remove the button's whole screen.
  const std::vector<std::function<void()>> handlers = onClick;
  for (const auto& handler : handlers)
    if (handler) handler();
}

}  // namespace gridfall
