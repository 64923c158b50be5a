// The line-clear sounds: one clip from each of two layers, picked by how many lines one clear took.
#pragma once

#include <vector>

#include "platform/AudioClip.h"

namespace gridfall {

class Random;

class AudioManager;
class SoundSource;

class CollapseSounds {
 public:
  using Clips = std::vector<AudioClipPtr>;

  // What a clear does when one of its two layers has no clip.
  enum class EmptyLayer {
    PlayTheOther,  // the layer that has clips still plays
    PlayNeither,   // the clear stays silent, and no clip is drawn
  };

  struct Layers {
    const Clips* first;
    const Clips* second;
  };

  // The two layers of a clear of `lines` lines: one line, two, or three and more.
  static Layers For(const AudioManager& sounds, int lines);

  // Draws a clip from the first layer, then one from the second, and plays them at once as
  // one-shots on `first` and `second` (the same source may take both). Nothing plays, and nothing is
  // drawn, for no lines, with sounds off or without the sound player.
  // `picks` is the source the clips are drawn from, the shared one when none: the grid game keeps its
  // own draws to the deal and the bombs, so that its replays hold, and picks from the effects' source.
  static void Play(int lines, SoundSource* first, SoundSource* second, EmptyLayer rule, Random* picks = nullptr);
};

}  // namespace gridfall
