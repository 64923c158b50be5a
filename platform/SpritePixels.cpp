// Sprite bytes painted at their first read.
#include "platform/SpritePixels.h"

namespace gridfall {

// The other side is read, and painted if need be, into a plain vector first, so the two locks are
// never held together.
SpritePixels& SpritePixels::operator=(const SpritePixels& other) {
  if (this != &other) *this = Bytes(other.Ready());
  return *this;
}

SpritePixels& SpritePixels::operator=(Bytes bytes) {
  const std::lock_guard<std::mutex> lock(mutex_);
  paint_ = nullptr;
  bytes_ = std::move(bytes);
  pending_.store(false, std::memory_order_release);
  return *this;
}

void SpritePixels::PaintWhenRead(std::function<Bytes()> paint) {
  const std::lock_guard<std::mutex> lock(mutex_);
  bytes_.clear();
  paint_ = std::move(paint);
  // An empty `paint` leaves nothing pending, so reads give no bytes instead of calling an empty
  // function.
  pending_.store(static_cast<bool>(paint_), std::memory_order_release);
}

const SpritePixels::Bytes& SpritePixels::Ready() const {
  if (pending_.load(std::memory_order_acquire)) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Checked again under the lock: of two first readers, the one that waited finds the bytes
    // painted already.
    if (pending_.load(std::memory_order_relaxed)) {
      bytes_ = paint_();
      paint_ = nullptr;
      pending_.store(false, std::memory_order_release);
    }
  }
  return bytes_;
}

SpritePixels::Bytes& SpritePixels::Mutable() {
  Ready();
  return bytes_;
}

}  // namespace gridfall
