// Finds a button on screen by its object name, for the driver's taps and its list of open screens.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace gridfall {

class Engine;
class GameObject;

class ScreenTap {
 public:
  // The screen point at the centre of the named button's rectangle; false, with `error` set, when no
  // button of that name is shown or it cannot be pressed.
  static bool ButtonCentre(Engine& engine, const std::string& name, Vec2& centre, std::string& error);
  struct ShownButton {
    std::string name;
    Vec2 centre;  // screen pixels
  };
  // The buttons shown at or under `object` that can be pressed, in tree order.
  static std::vector<ShownButton> Buttons(Engine& engine, const GameObject& object);
};

}  // namespace gridfall
