// What a loaded player record may hold: counts and best scores that no play can make negative.
#include "records/PlayerRecordRules.h"

#include <algorithm>
#include <cstdint>

namespace gridfall {

void PlayerRecordRules::Clamp(GameData& record) {
  for (std::int32_t* count : {&record.bestScored, &record.bestScoredBomb, &record.bestScoredHard,
                              &record.bestScoredTumble, &record.numMagicHat})
    *count = std::max<std::int32_t>(*count, 0);
}

}  // namespace gridfall
