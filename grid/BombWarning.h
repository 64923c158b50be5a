// The warning ring of a bomb about to go off; its explosion animation ends the game through the board.
#pragma once

#include "platform/Component.h"
#include "presentation/GameNames.h"

namespace gridfall {

class BombWarning : public Component {
 public:
  static constexpr const char* kBurstPrefab = Prefabs::kBombBurst;
  static constexpr float kFlashSize = 4.5f;  // cells across at its widest
  static constexpr float kBurstSeconds = 1.2f;

  // Called when the explosion animation has played: the board sounds and shakes, then the game ends.
  void didExploded();

 private:
  void Burst();
};

}  // namespace gridfall
