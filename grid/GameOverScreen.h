// What the grid game tells its game-over screen: whether a bomb ended the game. The screen derives
// from this, so the game can set the flag without depending on the screens.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class GameOverScreen : public Component {
 public:
  bool isBombExplode = false;  // set right after the screen is created, before its start step
};

}  // namespace gridfall
