// One saved tray piece: its shape matrix as drawn and its colour index.
#pragma once

#include <cstdint>
#include <memory>

#include "records/IntMatrix.h"

namespace gridfall {

class BlockData {
 public:
  // The largest shape matrix a saved piece may have on either side: it has to fit on the board.
  static constexpr int maxShapeSize = 10;

  // Pieces of the same unturned shape may share the catalogue's matrix; the file then holds it once.
  std::shared_ptr<const IntMatrix> matrix;
  std::int32_t blockColor = 0;

  // Equal shapes are equal pieces, whether or not they share one matrix object.
  friend bool operator==(const BlockData& a, const BlockData& b);
};

}  // namespace gridfall
