// The screen resources shown over a game: "Prefab/CanvasPause" and "Prefab/CanvasGameOver", and with them
// those of the menus and the help.
#pragma once

namespace gridfall {

class Engine;

class ScreenPrefabs {
 public:
  static void Register(Engine& engine);
};

}  // namespace gridfall
