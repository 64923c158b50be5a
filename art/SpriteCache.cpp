// The shared paintings of the generated sprites.
#include "art/SpriteCache.h"

#include "art/PixelCanvas.h"

namespace gridfall::art {

SpriteCache& SpriteCache::Shared() {
  static SpriteCache cache;
  return cache;
}

SpritePtr SpriteCache::Get(const std::string& path, const std::function<SpritePtr()>& paint) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = sprites_.find(path);
    if (found != sprites_.end()) return found->second;
  }
  // Measured outside the lock, and painted only when its bytes are first read (a texture upload, a
  // screenshot): a painting takes milliseconds, and a headless game reads no sprite's pixels.
  SpritePtr painted = PaintedWhenRead(paint);
  if (!painted) return nullptr;  // a failed painting is not kept, so the next request tries again
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto [entry, added] = sprites_.emplace(path, std::move(painted));
  if (added) ++paintings_;
  return entry->second;
}

SpritePtr SpriteCache::PaintedWhenRead(const std::function<SpritePtr()>& paint) {
  const SpritePtr shape = PixelCanvas::Measure(paint);
  if (!shape || !shape->rgba.empty()) return shape;  // failed, or a painter of no canvas that painted already
  auto sprite = std::make_shared<Sprite>(*shape);
  sprite->rgba.PaintWhenRead([paint, width = shape->width, height = shape->height] {
    const SpritePtr painted = paint();
    // The painting has the shape its measure gave; anything else leaves the sprite blank, never short.
    if (painted && painted->width == width && painted->height == height) return painted->rgba.bytes();
    return SpritePixels::Bytes(static_cast<std::size_t>(width) * height * 4, 0);
  });
  return sprite;
}

void SpriteCache::Clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  sprites_.clear();
  paintings_ = 0;
}

int SpriteCache::paintings() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return paintings_;
}

}  // namespace gridfall::art
