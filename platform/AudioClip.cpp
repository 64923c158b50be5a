// Sound clips: the samples of a clip made later are made once, by the first reader that needs them.
#include "platform/AudioClip.h"

namespace gridfall {

const AudioClip& AudioClip::Ready() const {
  if (maker) {
    // Clips are shared as const; the samples are filled in once, and only through this call.
    std::call_once(maker->once, [this] { const_cast<AudioClip*>(this)->samples = maker->make(); });
  }
  return *this;
}

float AudioClip::duration() const {
  const AudioClip& ready = Ready();
  return sampleRate > 0 ? static_cast<float>(ready.samples.size()) / sampleRate : 0.0f;
}

}  // namespace gridfall
