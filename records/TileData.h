// One filled cell of a saved board or well: its colour index and the count of a bomb on it.
#pragma once

#include <cstdint>

namespace gridfall {

class TileData {
 public:
  std::int32_t shapeColorName = 0;  // colour index 0..6
  std::int32_t bombCount = 0;       // 0 when the cell carries no bomb; always 0 in the well

  friend bool operator==(const TileData&, const TileData&) = default;
};

}  // namespace gridfall
