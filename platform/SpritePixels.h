// A sprite's RGBA bytes, which may be painted only when something first reads them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace gridfall {

// Reads like the byte vector it holds. A sprite made with `PaintWhenRead` carries no bytes until the
// first read (a texture upload, a screenshot, a test): a headless game never reads them, so it never
// pays for the painting. The first read paints once, under a lock, and every later read sees the same bytes.
class SpritePixels {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using value_type = std::uint8_t;
  using iterator = Bytes::iterator;
  using const_iterator = Bytes::const_iterator;

  SpritePixels() = default;
  SpritePixels(Bytes bytes) : bytes_(std::move(bytes)) {}  // NOLINT: assigned from a plain vector
  SpritePixels(const SpritePixels& other) : bytes_(other.Ready()) {}
  SpritePixels& operator=(const SpritePixels& other);
  SpritePixels& operator=(Bytes bytes);

  // `paint` makes the bytes at the first read; until then the pixels hold none.
  void PaintWhenRead(std::function<Bytes()> paint);
  // Whether the bytes are there already (no read would paint).
  bool painted() const { return !pending_.load(std::memory_order_acquire); }

  void assign(std::size_t count, std::uint8_t value) { Mutable().assign(count, value); }
  std::size_t size() const { return Ready().size(); }
  bool empty() const { return Ready().empty(); }
  const std::uint8_t* data() const { return Ready().data(); }
  std::uint8_t* data() { return Mutable().data(); }
  const std::uint8_t& operator[](std::size_t i) const { return Ready()[i]; }
  std::uint8_t& operator[](std::size_t i) { return Mutable()[i]; }
  const_iterator begin() const { return Ready().begin(); }
  const_iterator end() const { return Ready().end(); }
  iterator begin() { return Mutable().begin(); }
  iterator end() { return Mutable().end(); }
  const Bytes& bytes() const { return Ready(); }

  friend bool operator==(const SpritePixels& a, const SpritePixels& b) { return a.Ready() == b.Ready(); }
  friend bool operator==(const SpritePixels& a, const Bytes& b) { return a.Ready() == b; }

 private:
  const Bytes& Ready() const;
  Bytes& Mutable();

  mutable std::mutex mutex_;
  mutable std::atomic<bool> pending_{false};
  mutable std::function<Bytes()> paint_;
  mutable Bytes bytes_;
};

}  // namespace gridfall
