// An interface image: a sprite (or a plain colour) stretched over its object's rectangle.
#pragma once

#include "platform/Drawable.h"
#include "platform/Sprite.h"

namespace gridfall {

class Image : public Drawable {
 public:
  Image() { sortingLayer = "UI"; }
  SpritePtr sprite;
  Color color = Color::White();
  // A sliced sprite draws its border at this many local units per pixel of the border.
  float sliceScale = 1;
  void AppendItems(std::vector<DrawItem>& items) const override;
};

}  // namespace gridfall
