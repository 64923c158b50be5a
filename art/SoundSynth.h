// A small synthesiser: tones and filtered noise with envelopes, mixed into one mono clip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioClip.h"

namespace gridfall::art {

// Bell adds an out-of-tune partial for a struck sound; Chorus a slightly detuned twin that makes a
// held note breathe.
enum class Wave { Sine, Triangle, Square, Bell, Chorus };

// Rises over `attack`, then dies away exponentially with the time constant `decay`, and fades to
// silence over the last `release` seconds of the note so that it never ends with a click.
struct Envelope {
  float attack = 0.003f;
  float decay = 0.2f;
  float release = 0.005f;
};

class SoundSynth {
 public:
  // With `wrapAround` the buffer is a loop: what sounds past its end comes back at its start, so the
  // loop point is seamless.
  SoundSynth(int sampleRate, float seconds, std::uint32_t noiseSeed, bool wrapAround = false);

  int sampleRate() const { return rate_; }
  float seconds() const { return static_cast<float>(samples_.size()) / rate_; }

  // A note from `start` for `length` seconds whose pitch glides evenly in octaves from fromHz to toHz.
  void Tone(float start, float length, float fromHz, float toHz, Wave wave, Envelope envelope, float gain);
  // White noise through a two-pole filter whose cutoff glides from fromHz to toHz; low- or high-pass.
  void Noise(float start, float length, float fromHz, float toHz, Envelope envelope, float gain, bool highPass = false);
  // A random number in [0, 1) from the clip's own seeded source, for placing sparkles and the like.
  float Chance();

  void MixIn(const SoundSynth& other, float gain);
  // Copies of the sound, each `delay` later and `feedback` times quieter than the one before.
  void Echo(float delay, float feedback, int repeats);
  // Scales the clip so its loudest sample has the given level.
  void Normalize(float peak);

  // The same passes over the samples from `from` to `to` only, so that a long clip can be made a
  // part at a time: run over consecutive parts they give what the whole passes give.
  void MixIn(const SoundSynth& other, float gain, std::size_t from, std::size_t to);
  // One echo: `dry` (the samples before any echo) added `offset` samples later at `level`.
  void AddDelayed(const std::vector<float>& dry, long offset, float level, std::size_t from, std::size_t to);
  float Peak(std::size_t from, std::size_t to) const;
  void Scale(float factor, std::size_t from, std::size_t to);
  const std::vector<float>& samples() const { return samples_; }

  AudioClipPtr ToClip(std::string name) const;

 private:
  float NextNoise();
  // Where a sample `offset` after `first` lands: wrapped into the loop, or -1 past the end of a clip.
  long IndexOf(long first, long offset) const;

  int rate_;
  std::vector<float> samples_;
  std::uint32_t noise_;
  bool wrap_;
};

// The frequency of a MIDI note number: 69 is the A at 440 Hz.
float NoteHz(float midiNote);

}  // namespace gridfall::art
