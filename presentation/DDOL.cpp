// The start-up wait: the title shows for `timeToLoad` seconds, then the scene of build index 1 opens.
#include "presentation/DDOL.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace gridfall {

void DDOL::Awake() {
  engine().DontDestroyOnLoad(gameObject());
  // The object outlives its scene, so a player who has already moved on (Return on Play, then a mode)
  // must not be sent back to the menu when the wait runs out.
  const std::string startScene = engine().scenes().activeSceneName();
  engine().routines().After(gameObject(), timeToLoad, "LoadFirstScene", [this, startScene] {
    SceneManager& scenes = engine().scenes();
    if (scenes.hasPendingLoad() || scenes.activeSceneName() != startScene) return;
    scenes.LoadScene(1);
  });
}

}  // namespace gridfall
