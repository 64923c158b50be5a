// The background music: a gentle 25.6 s loop in C major, seamless at its loop point.
#pragma once

#include "platform/AudioClip.h"

namespace gridfall::art {

class MusicLoop {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr float kBeatsPerMinute = 75;
  static constexpr int kBars = 8;  // four beats each

  static AudioClipPtr Compose();
  // The same clip, composed when it is first needed: a note at a time by AudioClip::MakeFor, so a
  // host without threads can spread the work over its frames, and whoever reads the samples first
  // finishes what is left.
  static AudioClipPtr ComposeInSlices();
};

}  // namespace gridfall::art
