// Sound through OpenAL: clips uploaded once, each source a main voice plus a few overlapping one-shots.
#include "platform/backends/glfw/OpenAlAudioDevice.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gridfall {

namespace {

// Plays clips on OpenAL sources made per source id, with one buffer per clip shared between them.
// Play finds or makes the voices, then the buffer, and picks the main voice or a one-shot before
// starting it. Voices and buffers stay in their maps until Release, so later plays reuse them. A
// null context_ is what marks the device as silent, and Play and Release return early on it.
bool Playing(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

std::vector<std::int16_t> ToSixteenBit(const std::vector<float>& samples) {
  std::vector<std::int16_t> converted(samples.size());
  // Clamped before the cast, because converting a float outside the integer's range is undefined:
  // 1.5 becomes 32767 and -1 becomes -32767.
  std::transform(samples.begin(), samples.end(), converted.begin(),
                 [](float sample) { return static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f); });
  return converted;
}

}  // namespace

OpenAlAudioDevice::OpenAlAudioDevice() {
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    problem_ = "no sound device: the game runs without sound";
    return;
  }
  context_ = alcCreateContext(device_, nullptr);
  // Either failure must leave both pointers null, since silent() and Release test context_ alone.
  // The context goes before the device it was created on.
  if (!context_ || !alcMakeContextCurrent(context_)) {
    problem_ = "the sound device does not start: the game runs without sound";
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
  }
}

OpenAlAudioDevice::~OpenAlAudioDevice() { Release(); }

void OpenAlAudioDevice::Release() {
  if (!context_) return;
  alcMakeContextCurrent(context_);
  // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached to
  // a source. Both need the context current, so it is let go only afterwards.
  for (auto& [id, voices] : voices_) {
    Stop(id);
    alDeleteSources(1, &voices.main);
    alDeleteSources(kOneShotVoices, voices.oneShots.data());
  }
  for (auto& [clip, uploaded] : buffers_) alDeleteBuffers(1, &uploaded.buffer);
  voices_.clear();
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

void OpenAlAudioDevice::Play(const SoundPlay& play) {
  if (silent() || !play.clip || play.clip->Ready().samples.empty() || play.clip->sampleRate <= 0) return;
  Voices* voices = VoicesFor(play.sourceId);
  // Zero stands both for no voices and for a failed upload; either way the play is dropped.
  const ALuint buffer = voices ? BufferFor(play.clip) : 0;
  if (!buffer) return;
  const ALuint source = play.oneShot ? FreeOneShot(*voices) : voices->main;
  // OpenAL rejects a new buffer on a source that is playing or paused, so the stop has to come
  // first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // A looping one-shot would never finish, and FreeOneShot would never find its voice idle again.
  alSourcei(source, AL_LOOPING, play.loop && !play.oneShot ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, std::max(0.0f, play.volume));
  alSourcePlay(source);
}

void OpenAlAudioDevice::Stop(int sourceId) {
  auto found = voices_.find(sourceId);
  if (found == voices_.end()) return;
  alSourceStop(found->second.main);
  for (ALuint source : found->second.oneShots) alSourceStop(source);
}

bool OpenAlAudioDevice::IsPlaying(int sourceId) const {
  auto found = voices_.find(sourceId);
  if (found == voices_.end()) return false;
  const Voices& voices = found->second;
  return Playing(voices.main) || std::any_of(voices.oneShots.begin(), voices.oneShots.end(), Playing);
}

// A source's voices are made on its first play; when the device runs out of them the play is dropped.
OpenAlAudioDevice::Voices* OpenAlAudioDevice::VoicesFor(int sourceId) {
  auto found = voices_.find(sourceId);
  if (found != voices_.end()) return &found->second;
  ALuint sources[1 + kOneShotVoices] = {};
  // Clears any older error, so that the check below speaks for alGenSources alone.
  alGetError();
  alGenSources(1 + kOneShotVoices, sources);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  Voices voices;
  voices.main = sources[0];
  std::copy(sources + 1, sources + 1 + kOneShotVoices, voices.oneShots.begin());
  // The game's sound is not placed in space: every voice plays at the listener.
  for (ALuint source : sources) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
  }
  // Map nodes do not move, so the returned pointer stays good when voices for other ids are added.
  return &voices_.emplace(sourceId, voices).first->second;
}

unsigned OpenAlAudioDevice::BufferFor(const AudioClipPtr& clip) {
  auto found = buffers_.find(clip.get());
  if (found != buffers_.end()) return found->second.buffer;
  const std::vector<std::int16_t> samples = ToSixteenBit(clip->samples);
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  // The size is in bytes, so 100 samples give 200. OpenAL copies the data, which lets the local
  // vector go at the return.
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    // A failed upload is not remembered, so the next play of the clip tries again.
    return 0;
  }
  buffers_.emplace(clip.get(), Uploaded{clip, buffer});
  return buffer;
}

// A one-shot takes a voice that has finished; when all are busy, the next in turn is cut short
// (voices are taken in turn, so that is about the one started longest ago).
unsigned OpenAlAudioDevice::FreeOneShot(Voices& voices) const {
  for (int i = 0; i < kOneShotVoices; ++i) {
    // With nextOneShot at 4 the search runs 4, 5, 0, 1, 2, 3.
    const int index = (voices.nextOneShot + i) % kOneShotVoices;
    if (!Playing(voices.oneShots[index])) {
      voices.nextOneShot = (index + 1) % kOneShotVoices;
      return voices.oneShots[index];
    }
  }
  const ALuint oldest = voices.oneShots[voices.nextOneShot];
  voices.nextOneShot = (voices.nextOneShot + 1) % kOneShotVoices;
  return oldest;
}

}  // namespace gridfall
