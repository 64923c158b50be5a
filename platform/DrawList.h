// What the engine hands a backend to draw each frame: quads and texts in drawing order.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Sprite.h"

namespace gridfall {

enum class TextAlignment { Left, Center, Right };

struct DrawItem {
  enum class Type { Quad, Text } type = Type::Quad;
  // The four corners in scene units: bottom-left, bottom-right, top-right, top-left.
  Vec2 corners[4];
  const Sprite* sprite = nullptr;  // none draws a plain coloured quad
  Color color;                     // multiplies the sprite; for text the top colour
  // Quads of a sprite with a slice border: the drawn width of that border in scene units (0: none).
  float sliceBorder = 0;
  // Text only.
  std::string text;
  float fontSize = 0;  // the height of a line in scene units
  TextAlignment alignment = TextAlignment::Center;
  Color bottomColor;  // with a gradient, the colour at the bottom of the glyphs
  bool gradient = false;
};

struct DrawList {
  Color background = Color::Black();
  Vec2 viewCenter;  // the camera's view in scene units
  Vec2 viewSize;
  std::vector<DrawItem> items;  // in drawing order, back to front
};

}  // namespace gridfall
