// A value of the driver's state snapshot: null, a truth value, a number, a text, a list or named fields.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace gridfall {

// The games describe their state in these plain values; the driver alone writes them out as JSON,
// so that no game needs a JSON library.
class DumpValue {
 public:
  using Array = std::vector<DumpValue>;
  using Field = std::pair<std::string, DumpValue>;
  using Object = std::vector<Field>;  // in the order given; a later field of the same name wins

  DumpValue() = default;  // null
  DumpValue(std::nullptr_t) {}
  DumpValue(bool truth) : value(truth) {}
  template <class Number, std::enable_if_t<std::is_integral_v<Number> && !std::is_same_v<Number, bool>, int> = 0>
  DumpValue(Number number) : value(static_cast<std::int64_t>(number)) {}
  template <class Number, std::enable_if_t<std::is_floating_point_v<Number>, int> = 0>
  DumpValue(Number number) : value(static_cast<double>(number)) {}
  DumpValue(const char* text) : value(std::string(text)) {}
  DumpValue(std::string text) : value(std::move(text)) {}
  DumpValue(Array list) : value(std::move(list)) {}
  DumpValue(Object fields) : value(std::move(fields)) {}

  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> value;
};

}  // namespace gridfall
