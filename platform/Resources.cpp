// Resource look-ups by path; a path nobody registered answers none.
#include "platform/Resources.h"

namespace gridfall {

// Keeps finished sprites apart from the functions that paint them. A load tries the finished ones
// first, so a painter runs only on a miss. Clips and prefabs are plain look-ups.
void Resources::AddSprite(const std::string& path, std::function<SpritePtr()> paint) {
  // Otherwise a sprite already stored here would hide the new painter.
  sprites_.erase(path);
  painters_[path] = std::move(paint);
}

SpritePtr Resources::LoadSprite(const std::string& path) const {
  ++spriteLoads_;
  const auto found = sprites_.find(path);
  if (found != sprites_.end()) return found->second;
  const auto painter = painters_.find(path);
  if (painter == painters_.end()) return nullptr;
  SpritePtr painted = painter->second();
  // A null result is stored too, so the next load does not run the painter again.
  sprites_[path] = painted;
  return painted;
}

AudioClipPtr Resources::LoadClip(const std::string& path) const {
  const auto found = clips_.find(path);
  return found == clips_.end() ? nullptr : found->second;
}

const Prefab* Resources::LoadPrefab(const std::string& path) const {
  const auto found = prefabs_.find(path);
  return found == prefabs_.end() ? nullptr : &found->second;
}

}  // namespace gridfall
