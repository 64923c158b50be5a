// A saved falling-block game: the locked cells of the well, the falling and next pieces, score and rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "records/TileData.h"

namespace gridfall {

class GameProgressTumble {
 public:
  static constexpr int rows = 21;
  static constexpr int columns = 10;
  // Indexed [row][column], row 0 at the top; none is an empty cell.
  using Cells = std::array<std::array<std::optional<TileData>, columns>, rows>;

  Cells matrix{};
  std::int32_t currentBlockID = 0;
  std::int32_t currentGridX = 0;  // well column of the falling piece's origin cell
  std::int32_t currentGridY = 0;  // well row of the falling piece's origin cell
  std::int32_t nextBlockID = 0;
  std::int32_t pointsScored = 0;
  std::int32_t rowsCleared = 0;

  friend bool operator==(const GameProgressTumble&, const GameProgressTumble&) = default;
};

}  // namespace gridfall
