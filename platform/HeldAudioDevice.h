// A sound output that holds what it is asked to play until it is released, then hands it all on.
#pragma once

#include <functional>
#include <vector>

#include "platform/AudioDevice.h"

namespace gridfall {

// Where opening the sound device and composing a long clip would run inside the frame that asks
// for them (a host without threads), the first picture waits for neither: plays asked before
// Release() are kept, and Release() hands them to the device in order. The device is reached only
// then, through `device`. While held, a source's new plain play replaces its last one (as a device
// does), a stop drops what the source has held, and a held source counts as playing.
class HeldAudioDevice : public AudioDevice {
 public:
  explicit HeldAudioDevice(std::function<AudioDevice&()> device) : device_(std::move(device)) {}

  void Play(const SoundPlay& play) override;
  void Stop(int sourceId) override;
  bool IsPlaying(int sourceId) const override;

  // Hands on what is held; from then on every call goes straight to the device.
  void Release();
  bool holding() const { return holding_; }

 private:
  std::function<AudioDevice&()> device_;
  bool holding_ = true;
  std::vector<SoundPlay> held_;  // in the order asked
};

}  // namespace gridfall
