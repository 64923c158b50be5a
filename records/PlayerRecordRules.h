// What a loaded player record may hold: counts and best scores that no play can make negative.
#pragma once

#include "records/GameData.h"

namespace gridfall {

class PlayerRecordRules {
 public:
  // Raises negative best scores and a negative hat count to 0; everything else is kept as it is.
  // The record is the player's, so a bad value is mended rather than the whole record dropped.
  static void Clamp(GameData& record);
};

}  // namespace gridfall
