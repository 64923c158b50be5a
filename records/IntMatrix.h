// A rank-2 array of int32 indexed [x, y], the shape matrix of a piece as the record files hold it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace gridfall {

class IntMatrix {
 public:
  IntMatrix() = default;
  // A width x height matrix of zeros.
  IntMatrix(int width, int height);
  // Nested by the first index, like a C# initializer: {{x0y0, x0y1}, {x1y0, x1y1}}.
  IntMatrix(std::initializer_list<std::initializer_list<std::int32_t>> columns);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::int32_t At(int x, int y) const { return values_[Index(x, y)]; }
  void Set(int x, int y, std::int32_t value) { values_[Index(x, y)] = value; }
  // All values with the last index varying fastest: [0, 0], [0, 1], ... [1, 0], ...
  const std::vector<std::int32_t>& Values() const { return values_; }

  friend bool operator==(const IntMatrix&, const IntMatrix&) = default;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * height_ + y; }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::int32_t> values_;
};

}  // namespace gridfall
