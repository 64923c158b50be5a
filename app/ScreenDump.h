// The part of the driver's dump that both games and the menus share: the open screens with their
// buttons, the settings, the camera's background and the addresses handed to the host.
#pragma once

#include <nlohmann/json.hpp>

namespace gridfall {

class Engine;

class ScreenDump {
 public:
  // Adds "screens" (top first: {"name", "buttons": [{"name", "x", "y"}]}), "settings", "background"
  // (with a camera) and "opened" (headless runs) to `state`.
  static void Add(nlohmann::json& state, Engine& engine);
};

}  // namespace gridfall
