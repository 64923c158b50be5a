// The scene "MainTumbleGame": the well with its side panel, the four buttons below it, the controller.
#pragma once

namespace gridfall {

class Engine;

void BuildMainTumbleGame(Engine& engine);

}  // namespace gridfall
