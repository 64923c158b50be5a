// A sound output that holds what it is asked to play until it is released, then hands it all on.
#include "platform/HeldAudioDevice.h"

#include <algorithm>

namespace gridfall {

void HeldAudioDevice::Play(const SoundPlay& play) {
  if (!holding_) {
    device_().Play(play);
    return;
  }
  // One-shots skip this step and pile up. If source 4 asks for a plain play, a one-shot and
  // another plain play, the one-shot stays and the second plain play lands behind it.
  if (!play.oneShot) {
    held_.erase(
        std::remove_if(held_.begin(), held_.end(),
                       [&play](const SoundPlay& kept) { return kept.sourceId == play.sourceId && !kept.oneShot; }),
        held_.end());
  }
  held_.push_back(play);
}

void HeldAudioDevice::Stop(int sourceId) {
  if (!holding_) {
    device_().Stop(sourceId);
    return;
  }
  // Unlike the replacement in Play, this drops the source's one-shots too.
  held_.erase(std::remove_if(held_.begin(), held_.end(),
                             [sourceId](const SoundPlay& kept) { return kept.sourceId == sourceId; }),
              held_.end());
}

bool HeldAudioDevice::IsPlaying(int sourceId) const {
  if (!holding_) return device_().IsPlaying(sourceId);
  return std::any_of(held_.begin(), held_.end(),
                     [sourceId](const SoundPlay& kept) { return kept.sourceId == sourceId; });
}

void HeldAudioDevice::Release() {
  if (!holding_) return;
  // Cleared before device_() runs, so a later call cannot add to a list that is never handed on
  // again.
  holding_ = false;
  std::vector<SoundPlay> held;
  held.swap(held_);
  // With nothing held, device_ is not called here but by the next Play, Stop or IsPlaying.
  if (held.empty()) return;
  AudioDevice& device = device_();
  for (const SoundPlay& play : held) device.Play(play);
}

}  // namespace gridfall
