// The sound output a backend provides: clips played on numbered sources.
#pragma once

#include <string>

#include "platform/AudioClip.h"

namespace gridfall {

struct SoundPlay {
  int sourceId = 0;
  std::string sourceName;  // the name of the source's object
  AudioClipPtr clip;
  bool oneShot = false;  // overlaps what the source plays already
  bool loop = false;
  float volume = 1;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(const SoundPlay& play) = 0;
  // Stops what the source plays (its looping clip and its one-shots).
  virtual void Stop(int sourceId) = 0;
  virtual bool IsPlaying(int sourceId) const = 0;
};

}  // namespace gridfall
