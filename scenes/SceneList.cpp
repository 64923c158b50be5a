// The build order of the scenes: the start-up scene, the main menu after it, then the games.
#include "scenes/SceneList.h"

#include "platform/Engine.h"
#include "presentation/GameNames.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MainTumbleGame.h"
#include "scenes/StartupScene.h"

namespace gridfall {

void RegisterScenes(Engine& engine) {
  engine.scenes().Register(Scenes::kStartupScene, BuildStartupScene);
  engine.scenes().Register(Scenes::kMainMenuScene, BuildMainMenuScene);
  engine.scenes().Register(Scenes::kGameScene, BuildGameScene);
  engine.scenes().Register(Scenes::kMainTumbleGame, BuildMainTumbleGame);
}

}  // namespace gridfall
