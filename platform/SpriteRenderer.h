// Draws a sprite centred on its object, tinted by a colour.
#pragma once

#include "platform/Drawable.h"
#include "platform/Sprite.h"

namespace gridfall {

class SpriteRenderer : public Drawable {
 public:
  SpritePtr sprite;
  Color color = Color::White();  // the tint: multiplies the sprite's pixels

  // The drawn size in scene units: the sprite's size times the object's world scale.
  Vec2 drawnSize() const;
  void AppendItems(std::vector<DrawItem>& items) const override;
};

}  // namespace gridfall
