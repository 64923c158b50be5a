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
  // The same clip, composed the first time its samples are read (when it is first played).
  static AudioClipPtr ComposeWhenPlayed();
};

}  // namespace gridfall::art
