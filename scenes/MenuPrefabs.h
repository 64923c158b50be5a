// The screen resources of the menus and the help: "Prefab/CanvasNewGame", "Prefab/CanvasSelectSkin"
// and "Prefab/CanvasMagicHatTutorial".
#pragma once

namespace gridfall {

class Engine;

class MenuPrefabs {
 public:
  static void Register(Engine& engine);
};

}  // namespace gridfall
