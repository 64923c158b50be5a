// Paints the interface sprites: the board, panels, glow, the magic hat and wand, the bomb, icons.
#pragma once

#include "platform/Sprite.h"

namespace gridfall::art {

class IconPainter {
 public:
  // The board plate is kBoardUnits across, with its 10 × 10 cells kCellPitchUnits apart around its middle.
  static constexpr float kBoardUnits = 1040;
  static constexpr float kCellPitchUnits = 100;

  static SpritePtr TileBackground();   // an empty board cell: dark and opaque
  static SpritePtr BoardBackground();  // the plate under the board, bright under each cell
  static SpritePtr LineGlow();         // a soft white bar over a line the drop would complete
  static SpritePtr Flash();            // a hot round flash, for the bomb going off
  static SpritePtr Panel();            // a white rounded panel, tinted by the screen that uses it
  static SpritePtr White();
  static SpritePtr Shadow();  // a soft white halo, tinted and set around the board by the scene
  static SpritePtr MagicHat();
  static SpritePtr MagicWand();
  static SpritePtr Bomb();         // dark in the middle, where the game writes the count
  static SpritePtr BombWarning();  // a red ring around the bomb
  static SpritePtr Particle();     // a soft white dot, tinted by the effect
  static SpritePtr PauseIcon();
  static SpritePtr SkinIcon();
  static SpritePtr Star();
};

}  // namespace gridfall::art
