// One saved tray piece: its shape matrix as drawn and its colour index.
#include "records/BlockData.h"

namespace gridfall {

bool operator==(const BlockData& a, const BlockData& b) {
  if (a.blockColor != b.blockColor) return false;
  if (a.matrix == b.matrix) return true;
  return a.matrix && b.matrix && *a.matrix == *b.matrix;
}

}  // namespace gridfall
