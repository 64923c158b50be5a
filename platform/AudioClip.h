// A sound clip: mono samples at a sample rate.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gridfall {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // -1..1
  float duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace gridfall
