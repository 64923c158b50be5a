// The screen resources shown over the grid game: "Prefab/CanvasPause" and "Prefab/CanvasGameOver".
#pragma once

namespace gridfall {

class Engine;

class ScreenPrefabs {
 public:
  static void Register(Engine& engine);
};

}  // namespace gridfall
