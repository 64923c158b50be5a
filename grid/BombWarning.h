// The warning ring of a bomb about to go off; its explosion animation ends the game through the board.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class BombWarning : public Component {
 public:
  // Called when the explosion animation has played: the board sounds and shakes, then the game ends.
  void didExploded();
};

}  // namespace gridfall
