// Builds record-stream bytes by hand, for expected layouts and for streams our writer never makes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace gridfall {

class StreamBytes {
 public:
  StreamBytes& U8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  StreamBytes& I32(std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    return *this;
  }
  // A string shorter than 128 bytes: one length byte, then the text.
  StreamBytes& Str(std::string_view text) {
    U8(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Text without a length.
  StreamBytes& Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  StreamBytes& Repeat(std::uint8_t value, int count) {
    bytes_.insert(bytes_.end(), static_cast<std::size_t>(count), value);
    return *this;
  }
  StreamBytes& Raw(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  operator std::vector<std::uint8_t>() const { return bytes_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The bytes with the first occurrence of `from` replaced by `to`; a pattern that is not there fails the test.
inline std::vector<std::uint8_t> Replaced(std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& from,
                                          const std::vector<std::uint8_t>& to) {
  const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  if (at == bytes.end()) {
    ADD_FAILURE() << "pattern of " << from.size() << " bytes not found";
    return bytes;
  }
  const auto offset = at - bytes.begin();
  bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
  bytes.insert(bytes.begin() + offset, to.begin(), to.end());
  return bytes;
}

inline bool Contains(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& pattern) {
  return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
}

}  // namespace gridfall
