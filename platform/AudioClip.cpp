// Sound clips: the samples of a clip made later are made once, by the first reader that needs them.
#include "platform/AudioClip.h"

#include <chrono>
#include <stdexcept>

namespace gridfall {

const AudioClip& AudioClip::Ready() const {
  if (maker) {
    // Clips are shared as const; the samples are filled in once, and only through this call.
    std::lock_guard<std::mutex> lock(maker->mutex);
    if (!maker->made) {
      const_cast<AudioClip*>(this)->samples = maker->make();
      maker->made = true;
    }
  }
  return *this;
}

bool AudioClip::waitsForSlices() const {
  if (!maker || !maker->step) return false;
  std::lock_guard<std::mutex> lock(maker->mutex);
  return !maker->made;
}

bool AudioClip::MakeFor(double seconds) const {
  if (!maker) return true;
  if (maker->step) {
    std::lock_guard<std::mutex> lock(maker->mutex);
    if (maker->made) return true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    bool done = false;
    do done = maker->step();
    while (!done && Clock::now() < until);
    if (!done) return false;
  }
  Ready();
  return true;
}

namespace {

// The name was shown (and recorded) before the samples existed: it must not change now.
std::vector<float> SamplesOf(const std::shared_ptr<const AudioClip>& made, const std::string& name, int sampleRate) {
  if (!made || made->name != name || made->sampleRate != sampleRate)
    throw std::logic_error("the clip composed for '" + name + "' does not match its announced name or rate");
  return made->Ready().samples;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::MadeLater(std::string name, int sampleRate,
                                                      std::function<std::shared_ptr<const AudioClip>()> compose) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sampleRate;
  clip->maker = std::make_shared<Maker>();
  clip->maker->make = [name, sampleRate, compose = std::move(compose)] {
    return SamplesOf(compose(), name, sampleRate);
  };
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::MadeInSlices(std::string name, int sampleRate, std::function<bool()> step,
                                                         std::function<std::shared_ptr<const AudioClip>()> finish) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sampleRate;
  clip->maker = std::make_shared<Maker>();
  clip->maker->step = step;
  clip->maker->make = [name, sampleRate, step, finish = std::move(finish)] {
    while (!step()) {
    }
    return SamplesOf(finish(), name, sampleRate);
  };
  return clip;
}

float AudioClip::duration() const {
  const AudioClip& ready = Ready();
  return sampleRate > 0 ? static_cast<float>(ready.samples.size()) / sampleRate : 0.0f;
}

}  // namespace gridfall
