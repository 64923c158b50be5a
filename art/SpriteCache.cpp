// The shared paintings of the generated sprites.
#include "art/SpriteCache.h"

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
  // Painted outside the lock: a painting takes milliseconds, a look-up nanoseconds.
  SpritePtr painted = paint();
  if (!painted) return nullptr;  // a failed painting is not kept, so the next request tries again
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto [entry, added] = sprites_.emplace(path, std::move(painted));
  if (added) ++paintings_;
  return entry->second;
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
