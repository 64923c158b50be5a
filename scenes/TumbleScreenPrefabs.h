// The screen resource shown when a falling-block game ends: "Prefab/CanvasGameOverTumble".
#pragma once

namespace gridfall {

class Engine;

class TumbleScreenPrefabs {
 public:
  static void Register(Engine& engine);
};

}  // namespace gridfall
