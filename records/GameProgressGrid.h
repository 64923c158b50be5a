// A saved grid game: the board's filled cells, the tray pieces, the score and the bomb counter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/BlockData.h"
#include "records/TileData.h"

namespace gridfall {

class GameProgressGrid {
 public:
  static constexpr int columns = 10;
  static constexpr int rows = 10;
  static constexpr int maxTrayPieces = 3;
  // Indexed [column][row], column 0 at the left and row 0 at the top; none is an empty cell.
  using Cells = std::array<std::array<std::optional<TileData>, rows>, columns>;

  Cells matrix{};
  std::vector<BlockData> blockList;  // the tray pieces in slot order, one to three
  std::int32_t pointsScored = 0;
  std::int32_t bombGenerateCount = 0;  // 0 outside Bomb mode

  // Replaces the saved tray with the current one (after a magic hat, or when the snapshot is made).
  void SaveBlockList(std::vector<BlockData> bList);

  friend bool operator==(const GameProgressGrid&, const GameProgressGrid&) = default;
};

}  // namespace gridfall
