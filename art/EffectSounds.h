// The sound effects of the game, each synthesised from its own recipe.
#pragma once

#include "platform/AudioClip.h"

namespace gridfall::art {

class EffectSounds {
 public:
  static constexpr int kSampleRate = 44100;
  static AudioClipPtr ButtonClicked();
  static AudioClipPtr FingerMove();
  static AudioClipPtr Drop();
  static AudioClipPtr Returned();
  static AudioClipPtr NewBlocks();
  static AudioClipPtr BombOpen();
  static AudioClipPtr BombExploded();
  static AudioClipPtr OutOfMove();
  static AudioClipPtr GameOver();
  static AudioClipPtr NewMagicHat();
  // Line clears: `level` 1, 2 or 3 (three lines and more), `layer` 1 a rising chime, 2 a sparkling
  // whoosh; `variant` picks one of the list's clips. Higher levels are longer, louder and richer.
  static AudioClipPtr Collapse(int level, int layer, int variant);
};

}  // namespace gridfall::art
