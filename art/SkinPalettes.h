// The seven cell colours of each skin, by colour index.
#pragma once

#include "art/Shapes.h"

namespace gridfall::art {

inline constexpr int kSkinCount = 6;
// The art draws as many colours as a saved cell may carry; the skins, which see both, check the two agree.
inline constexpr int kColourCount = 7;

class SkinPalettes {
 public:
  static Rgba Colour(int skin, int colourIndex) {
    static constexpr unsigned kColours[kSkinCount][kColourCount] = {
        // 0 glossy: strong classic toy colours.
        {0xE53935, 0xFB8C00, 0xFDD835, 0x43A047, 0x00ACC1, 0x1E88E5, 0x8E24AA},
        // 1 flat: soft modern tones.
        {0xFF6B6B, 0xFFA94D, 0xFFD43B, 0x69DB7C, 0x38D9A9, 0x4DABF7, 0x9775FA},
        // 2 pixel bricks: earthy retro tones.
        {0xB83B3B, 0xD9822B, 0xE3C13B, 0x5E9E3A, 0x2E8B8B, 0x3B5DC9, 0x8C4A9E},
        // 3 jelly: candy colours.
        {0xFF5C8A, 0xFF9F43, 0xFFE066, 0x9BE15D, 0x4FD1C5, 0x5B8DEF, 0xB15BEF},
        // 4 neon: bright tubes.
        {0xFF2E88, 0xFF8A00, 0xFFE500, 0x39FF14, 0x00F0FF, 0x2D7BFF, 0xB026FF},
        // 5 colour-blind safe (Okabe and Ito's palette); each colour also has its own glyph.
        {0xD55E00, 0xE69F00, 0xF0E442, 0x009E73, 0x56B4E9, 0x0072B2, 0xCC79A7},
    };
    return Hex(kColours[skin][colourIndex]);
  }
};

}  // namespace gridfall::art
