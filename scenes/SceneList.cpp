// The build order of the scenes: the start-up scene, the main menu after it, then the games.
#include "scenes/SceneList.h"

#include "platform/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MainTumbleGame.h"
#include "scenes/StartupScene.h"

namespace gridfall {

void RegisterScenes(Engine& engine) {
  engine.scenes().Register("StartupScene", BuildStartupScene);
  engine.scenes().Register("MainMenuScene", BuildMainMenuScene);
  engine.scenes().Register("GameScene", BuildGameScene);
  engine.scenes().Register("MainTumbleGame", BuildMainTumbleGame);
}

}  // namespace gridfall
