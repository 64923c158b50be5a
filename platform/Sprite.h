// A sprite: RGBA pixels and how many pixels make one scene unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/SpritePixels.h"

namespace gridfall {

struct Sprite {
  std::string name;
  int width = 0;  // pixels
  int height = 0;
  float pixelsPerUnit = 100;
  // Pixels at each edge drawn at a fixed size however large the sprite is drawn (rounded corners
  // that must not stretch); 0 stretches the whole sprite.
  float sliceBorder = 0;
  SpritePixels rgba;     // width × height × 4, top row first; generated sprites paint them at the first read
  std::uint64_t id = 0;  // unique per sprite, for the backend's texture cache

  Vec2 size() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
  static std::shared_ptr<Sprite> Create(std::string name, int width, int height, float pixelsPerUnit);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace gridfall
