// Sound sources: plays go to the engine's audio only while the source is enabled and its object active.
#include "platform/SoundSource.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace gridfall {

void SoundSource::Awake() { sourceId_ = engine().NewSoundSourceId(); }

void SoundSource::Start() {
  if (playOnAwake) Play();
}

void SoundSource::OnDestroy() { engine().audio().Stop(sourceId_); }

void SoundSource::Play() {
  if (!clip || !enabled || !gameObject().activeInHierarchy()) return;
  engine().audio().Play(SoundPlay{sourceId_, gameObject().name(), clip, false, loop, volume});
}

void SoundSource::PlayOneShot(AudioClipPtr oneShot) {
  if (!oneShot || !enabled || !gameObject().activeInHierarchy()) return;
  engine().audio().Play(SoundPlay{sourceId_, gameObject().name(), std::move(oneShot), true, false, volume});
}

void SoundSource::Stop() { engine().audio().Stop(sourceId_); }

bool SoundSource::isPlaying() const { return engine().audio().IsPlaying(sourceId_); }

void SoundSource::SetEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  if (!on)
    Stop();
  else if (playOnAwake)
    Play();  // a source that plays on its own starts again when switched back on
}

}  // namespace gridfall
