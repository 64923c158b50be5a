// A sound source: plays its own clip, or one-shot clips that overlap; a disabled source is silent.
#pragma once

#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace gridfall {

class SoundSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;  // also: starts again when the source is enabled
  float volume = 1;

  void Play();                          // the source's own clip, from its start
  void PlayOneShot(AudioClipPtr clip);  // overlaps whatever the source plays
  void Stop();
  bool isPlaying() const;
  void SetEnabled(bool on);  // disabling stops it
  bool isEnabled() const { return enabled; }
  int sourceId() const { return sourceId_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int sourceId_ = 0;
};

}  // namespace gridfall
