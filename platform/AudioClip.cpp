// Sound clips: the samples of a clip made later are made once, by the first reader that needs them.
#include "platform/AudioClip.h"

#include <stdexcept>

namespace gridfall {

const AudioClip& AudioClip::Ready() const {
  if (maker) {
    // Clips are shared as const; the samples are filled in once, and only through this call.
    std::call_once(maker->once, [this] { const_cast<AudioClip*>(this)->samples = maker->make(); });
  }
  return *this;
}

std::shared_ptr<const AudioClip> AudioClip::MadeLater(std::string name, int sampleRate,
                                                      std::function<std::shared_ptr<const AudioClip>()> compose) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sampleRate;
  clip->maker = std::make_shared<Maker>();
  clip->maker->make = [name, sampleRate, compose = std::move(compose)] {
    const std::shared_ptr<const AudioClip> made = compose();
    // The name was shown (and recorded) before the samples existed: it must not change now.
    if (!made || made->name != name || made->sampleRate != sampleRate)
      throw std::logic_error("the clip composed for '" + name + "' does not match its announced name or rate");
    return made->Ready().samples;
  };
  return clip;
}

float AudioClip::duration() const {
  const AudioClip& ready = Ready();
  return sampleRate > 0 ? static_cast<float>(ready.samples.size()) / sampleRate : 0.0f;
}

}  // namespace gridfall
