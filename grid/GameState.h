// Whether the grid game takes input: playing, paused behind the pause screen, or over.
#pragma once

#include <cstdint>

namespace gridfall {

enum class GameState : std::int32_t { Playing = 0, Pause = 1, GameOver = 2 };

}  // namespace gridfall
