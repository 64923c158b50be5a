// The build order of the scenes. Until the menus exist, the grid game follows the start-up scene;
// the falling-block game comes after it.
#include "scenes/SceneList.h"

#include "platform/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/MainTumbleGame.h"
#include "scenes/StartupScene.h"

namespace gridfall {

void RegisterScenes(Engine& engine) {
  engine.scenes().Register("StartupScene", BuildStartupScene);
  engine.scenes().Register("GameScene", BuildGameScene);
  engine.scenes().Register("MainTumbleGame", BuildMainTumbleGame);
}

}  // namespace gridfall
