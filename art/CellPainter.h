// Paints the cell sprites of the six skins, each skin in its own style.
#pragma once

#include "platform/Sprite.h"

namespace gridfall::art {

class CellPainter {
 public:
  // Cells are square, one scene unit across, at this many pixels.
  static constexpr int kCellPixels = 96;

  // Skins: 0 glossy bevel, 1 flat rounded tile, 2 pixel-art brick, 3 jelly bubble, 4 neon outline
  // on dark, 5 colour-blind safe colours with a glyph per colour index.
  static SpritePtr Paint(int skin, int colourIndex);
};

}  // namespace gridfall::art
