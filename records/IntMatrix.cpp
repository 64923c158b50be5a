// A rank-2 array of int32 indexed [x, y], the shape matrix of a piece as the record files hold it.
#include "records/IntMatrix.h"

#include <cassert>

namespace gridfall {

IntMatrix::IntMatrix(int width, int height)
    : width_(width), height_(height), values_(static_cast<std::size_t>(width) * height, 0) {
  assert(width >= 0 && height >= 0);
}

IntMatrix::IntMatrix(std::initializer_list<std::initializer_list<std::int32_t>> columns)
    : width_(static_cast<int>(columns.size())),
      height_(columns.size() == 0 ? 0 : static_cast<int>(columns.begin()->size())) {
  values_.reserve(static_cast<std::size_t>(width_) * height_);
  for (const auto& column : columns) {
    assert(static_cast<int>(column.size()) == height_ && "every column has the same height");
    values_.insert(values_.end(), column.begin(), column.end());
  }
}

}  // namespace gridfall
