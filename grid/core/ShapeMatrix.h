// The shape matrix of a piece: the records' int matrix, [column, row], shared between pieces and snapshots.
#pragma once

#include <memory>

#include "records/IntMatrix.h"

namespace gridfall {

using ShapeMatrix = IntMatrix;
// Read-only and shared: the catalogue hands its own matrix out for an unturned shape.
using ShapeMatrixPtr = std::shared_ptr<const ShapeMatrix>;

}  // namespace gridfall
