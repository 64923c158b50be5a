// A button: a press that starts and ends inside its object's rectangle calls its click handlers.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace gridfall {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  void AddClickHandler(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  void Click();  // runs the handlers in the order they were added
};

}  // namespace gridfall
