// A sound output that holds what it is asked to play until it is released, then hands it all on.
#include "platform/HeldAudioDevice.h"

#include <algorithm>

namespace gridfall {

void HeldAudioDevice::Play(const SoundPlay& play) {
  if (!holding_ && !(play.clip && play.clip->waitsForSlices())) {
    // A plain play replaces the source's held one, as it would replace it on the device.
    if (!play.oneShot) Drop(play.sourceId, true);
    device_().Play(play);
    return;
  }
  Hold(play);
}

void HeldAudioDevice::Hold(const SoundPlay& play) {
  if (!play.oneShot) Drop(play.sourceId, true);
  held_.push_back(play);
}

void HeldAudioDevice::Drop(int sourceId, bool plainOnly) {
  held_.erase(std::remove_if(held_.begin(), held_.end(),
                             [sourceId, plainOnly](const SoundPlay& kept) {
                               return kept.sourceId == sourceId && !(plainOnly && kept.oneShot);
                             }),
              held_.end());
}

void HeldAudioDevice::Stop(int sourceId) {
  Drop(sourceId, false);
  if (!holding_) device_().Stop(sourceId);
}

bool HeldAudioDevice::IsPlaying(int sourceId) const {
  const bool held =
      std::any_of(held_.begin(), held_.end(), [sourceId](const SoundPlay& kept) { return kept.sourceId == sourceId; });
  return held || (!holding_ && device_().IsPlaying(sourceId));
}

void HeldAudioDevice::Release() {
  if (!holding_) return;
  holding_ = false;
  // The device is opened now, in a frame of its own, even where every held play still waits for
  // its clip: opening it and composing the music in one frame would make that frame a long one.
  if (!held_.empty()) device_();
  HandOnReady();
}

void HeldAudioDevice::Compose(double seconds) {
  if (holding_) return;
  // What became ready last frame is handed on before more is composed: handing a long clip to the
  // device takes a while of its own.
  HandOnReady();
  for (const SoundPlay& play : held_)
    if (play.clip && play.clip->waitsForSlices()) {
      play.clip->MakeFor(seconds);
      break;  // one clip's slices a frame
    }
}

// Plays of different sources do not depend on each other's order, so a ready one need not wait
// behind the music; a source's own plays keep their order.
void HeldAudioDevice::HandOnReady() {
  std::vector<SoundPlay> ready, waiting;
  for (const SoundPlay& play : held_) {
    const bool waits = (play.clip && play.clip->waitsForSlices()) ||
                       std::any_of(waiting.begin(), waiting.end(),
                                   [&play](const SoundPlay& w) { return w.sourceId == play.sourceId; });
    (waits ? waiting : ready).push_back(play);
  }
  held_.swap(waiting);
  if (ready.empty()) return;
  AudioDevice& device = device_();
  for (const SoundPlay& play : ready) device.Play(play);
}

}  // namespace gridfall
