// The start-up wait: the title shows for `timeToLoad` seconds, then the scene of build index 1 opens.
#include "presentation/DDOL.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace gridfall {

void DDOL::Awake() {
  engine().DontDestroyOnLoad(gameObject());
  engine().routines().After(gameObject(), timeToLoad, "LoadFirstScene", [this] { engine().scenes().LoadScene(1); });
}

}  // namespace gridfall
