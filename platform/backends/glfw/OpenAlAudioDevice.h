// Sound through OpenAL: clips uploaded once, each source a main voice plus a few overlapping one-shots.
#pragma once

#include <AL/alc.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/AudioDevice.h"

namespace gridfall {

// A machine without a sound device still runs the game: when no device opens, the device is silent
// and every call does nothing. One device is open at a time: it keeps its context current.
class OpenAlAudioDevice : public AudioDevice {
 public:
  // One-shots beyond this many at once on one source cut the oldest of them short.
  static constexpr int kOneShotVoices = 6;

  OpenAlAudioDevice();
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  void Play(const SoundPlay& play) override;
  void Stop(int sourceId) override;
  bool IsPlaying(int sourceId) const override;

  bool silent() const { return context_ == nullptr; }
  const std::string& problem() const { return problem_; }  // why the device is silent
  std::size_t clipCount() const { return buffers_.size(); }

 private:
  struct Voices {
    unsigned main = 0;  // plain and looping plays: a new one replaces the last
    std::array<unsigned, kOneShotVoices> oneShots{};
    int nextOneShot = 0;
  };
  struct Uploaded {
    AudioClipPtr clip;  // held, so the address that keys the buffer cannot be reused
    unsigned buffer = 0;
  };

  Voices* VoicesFor(int sourceId);
  unsigned BufferFor(const AudioClipPtr& clip);
  unsigned FreeOneShot(Voices& voices) const;
  void Release();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::string problem_;
  std::map<int, Voices> voices_;
  std::map<const AudioClip*, Uploaded> buffers_;
};

}  // namespace gridfall
