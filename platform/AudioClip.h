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
  // never play, so a run that never plays it never pays for it. A clip made in slices has `step`
  // too: each call does a few milliseconds of the work and says whether any is left, and `make`
  // then does what is left (all of it if no step has run).
  struct Maker {
    std::mutex mutex;
    bool made = false;
    std::function<bool()> step;
    std::function<std::vector<float>()> make;
  };
  std::shared_ptr<Maker> maker;

  // The clip with its samples in place: whoever reads the samples of a clip it did not make itself
  // (a sound device) calls this first. Safe to call from several threads.
  const AudioClip& Ready() const;
  float duration() const;
  // Whether the samples are still to be made by slices (see MakeFor); a clip that is not made in
  // slices never waits, its first reader makes it whole.
  bool waitsForSlices() const;
  // Makes slices of a clip made in slices for about `seconds` (at least one slice) and says whether
  // its samples are ready; where no slice is left the samples are put in place.
  bool MakeFor(double seconds) const;

  // A clip whose samples `compose` makes when they are first read; `name` and `sampleRate` must be
  // the ones the composed clip has (the first read checks them and throws std::logic_error if not).
  static std::shared_ptr<const AudioClip> MadeLater(std::string name, int sampleRate,
                                                    std::function<std::shared_ptr<const AudioClip>()> compose);
  // The same, made in slices: `step` does one slice and returns true once no work is left; `finish`
  // then gives the clip (and runs the steps left itself where Ready() is called first).
  static std::shared_ptr<const AudioClip> MadeInSlices(std::string name, int sampleRate, std::function<bool()> step,
                                                       std::function<std::shared_ptr<const AudioClip>()> finish);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace gridfall
