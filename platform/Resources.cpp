// Resource look-ups by path; a path nobody registered answers none.
#include "platform/Resources.h"

namespace gridfall {

SpritePtr Resources::LoadSprite(const std::string& path) const {
  ++spriteLoads_;
  const auto found = sprites_.find(path);
  return found == sprites_.end() ? nullptr : found->second;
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
