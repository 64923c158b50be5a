// The glyphs of the colour-blind safe skin: one distinct shape per colour index, so no colour needs its hue.
#pragma once

#include "art/Shapes.h"

namespace gridfall::art {

class GlyphPainter {
 public:
  // The distance to the glyph of a colour index: 0 dot, 1 stripes, 2 cross, 3 ring, 4 triangle,
  // 5 hollow square, 6 diamond; `size` is the glyph's half width in painting units.
  static float Distance(int colourIndex, Vec2 p, float size);
};

}  // namespace gridfall::art
