// Resources loaded by path: sprites, clips and templates registered by the art and the scenes.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/AudioClip.h"
#include "platform/Prefab.h"
#include "platform/Sprite.h"

namespace gridfall {

class Resources {
 public:
  void AddSprite(const std::string& path, SpritePtr sprite) { sprites_[path] = std::move(sprite); }
  // A sprite painted the first time it is loaded: start-up paints only what the first scene shows.
  void AddSprite(const std::string& path, std::function<SpritePtr()> paint);
  void AddClip(const std::string& path, AudioClipPtr clip) { clips_[path] = std::move(clip); }
  void AddPrefab(const std::string& path, Prefab prefab) { prefabs_[path] = std::move(prefab); }

  // Each answers none when nothing is registered under the path.
  SpritePtr LoadSprite(const std::string& path) const;
  AudioClipPtr LoadClip(const std::string& path) const;
  const Prefab* LoadPrefab(const std::string& path) const;

  int spriteLoads() const { return spriteLoads_; }  // how often LoadSprite ran, for cache tests

 private:
  mutable std::map<std::string, SpritePtr> sprites_;
  std::map<std::string, std::function<SpritePtr()>> painters_;
  std::map<std::string, AudioClipPtr> clips_;
  std::map<std::string, Prefab> prefabs_;
  mutable int spriteLoads_ = 0;
};

}  // namespace gridfall
