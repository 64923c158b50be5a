// The grid game's mode; any value but Bomb and Hard plays Classic's rules (records/ModeTable.h has each mode's facts).
#pragma once

#include <cstdint>

namespace gridfall {

// Daily plays Classic's rules on the day's deal.
enum class GameMode : std::int32_t { None = 0, Classic = 1, Bomb = 2, Hard = 3, Daily = 4 };

// Per-mode choices treat None (and anything unknown) as Classic.
inline GameMode EffectiveMode(GameMode mode) {
  return mode == GameMode::Bomb || mode == GameMode::Hard ? mode : GameMode::Classic;
}

}  // namespace gridfall
