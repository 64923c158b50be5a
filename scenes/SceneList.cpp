// The build order of the scenes. Until the menus exist, the grid game follows the start-up scene.
#include "scenes/SceneList.h"

#include "platform/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/StartupScene.h"

namespace gridfall {

void RegisterScenes(Engine& engine) {
  engine.scenes().Register("StartupScene", BuildStartupScene);
  engine.scenes().Register("GameScene", BuildGameScene);
}

}  // namespace gridfall
