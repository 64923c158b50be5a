// A sound clip: mono samples at a sample rate, made at once or the first time they are needed.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gridfall {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // -1..1; a clip made later has them only after Ready()

  // Makes the samples of a clip that is made later; for a long clip (the music) that a run may
  // never play, so a run that never plays it never pays for it.
  struct Maker {
    std::once_flag once;
    std::function<std::vector<float>()> make;
  };
  std::shared_ptr<Maker> maker;

  // The clip with its samples in place: whoever reads the samples of a clip it did not make itself
  // (a sound device) calls this first. Safe to call from several threads.
  const AudioClip& Ready() const;
  float duration() const;

  // A clip whose samples `compose` makes when they are first read; `name` and `sampleRate` must be
  // the ones the composed clip has (the first read checks them and throws std::logic_error if not).
  static std::shared_ptr<const AudioClip> MadeLater(std::string name, int sampleRate,
                                                    std::function<std::shared_ptr<const AudioClip>()> compose);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace gridfall
