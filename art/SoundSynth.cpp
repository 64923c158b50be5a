// Oscillators read a sine table, envelopes shape each note, and noise comes from a seeded generator,
// so every clip has the same samples on every run.
#include "art/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace gridfall::art {

namespace {

constexpr int kTableSize = 4096;
constexpr double kTwoPi = 6.283185307179586;

float EnvelopeAt(const Envelope& envelope, float t, float length) {
  float level = t < envelope.attack ? t / envelope.attack : std::exp(-(t - envelope.attack) / envelope.decay);
  const float left = length - t;
  if (left < envelope.release) level *= std::max(left, 0.0f) / envelope.release;
  return level;
}

}  // namespace

float NoteHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

SoundSynth::SoundSynth(int sampleRate, float seconds, std::uint32_t noiseSeed, bool wrapAround)
    : rate_(sampleRate),
      samples_(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f),
      noise_(noiseSeed),
      wrap_(wrapAround),
      sineTable_(kTableSize + 1) {
  for (int i = 0; i <= kTableSize; ++i) sineTable_[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
}

float SoundSynth::Sine(double phase) const {
  const double position = (phase - std::floor(phase)) * kTableSize;
  const int index = static_cast<int>(position);
  const float fraction = static_cast<float>(position - index);
  return sineTable_[index] + (sineTable_[index + 1] - sineTable_[index]) * fraction;
}

float SoundSynth::Oscillate(Wave wave, double phase) const {
  // A few harmonics each, so the square and triangle stay soft and do not alias.
  switch (wave) {
    case Wave::Sine: return Sine(phase);
    case Wave::Triangle: return 0.81f * (Sine(phase) - Sine(3 * phase) / 9 + Sine(5 * phase) / 25);
    case Wave::Square: return 0.9f * (Sine(phase) + Sine(3 * phase) / 3 + Sine(5 * phase) / 5 + Sine(7 * phase) / 7);
    case Wave::Bell: return 0.7f * Sine(phase) + 0.2f * Sine(2 * phase) + 0.1f * Sine(4.2 * phase);
  }
  return 0;
}

void SoundSynth::Add(long index, float value) {
  const long count = static_cast<long>(samples_.size());
  if (wrap_) index %= count;
  if (index >= 0 && index < count) samples_[index] += value;
}

void SoundSynth::Tone(float start, float length, float fromHz, float toHz, Wave wave, Envelope envelope, float gain) {
  const long first = std::lround(start * rate_);
  const long count = std::lround(length * rate_);
  const double glide = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / std::max(count, 1L));
  double frequency = fromHz, phase = 0;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate_;
    Add(first + i, gain * EnvelopeAt(envelope, t, length) * Oscillate(wave, phase));
    phase += frequency / rate_;
    frequency *= glide;
  }
}

float SoundSynth::NextNoise() {
  noise_ = noise_ * 1664525u + 1013904223u;
  return static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
}

float SoundSynth::Chance() { return (NextNoise() + 1) * 0.5f; }

void SoundSynth::Noise(float start, float length, float fromHz, float toHz, Envelope envelope, float gain, bool highPass) {
  const long first = std::lround(start * rate_);
  const long count = std::lround(length * rate_);
  const double glide = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / std::max(count, 1L));
  double cutoff = fromHz;
  float filtered = 0;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate_;
    const float w = static_cast<float>(kTwoPi * cutoff / rate_);
    const float k = w / (1 + w);  // the one-pole coefficient, close to 1 - e^-w and cheaper
    cutoff *= glide;
    const float white = NextNoise();
    filtered += k * (white - filtered);
    Add(first + i, gain * EnvelopeAt(envelope, t, length) * (highPass ? white - filtered : filtered));
  }
}

void SoundSynth::MixIn(const SoundSynth& other, float gain) {
  const std::size_t count = std::min(samples_.size(), other.samples_.size());
  for (std::size_t i = 0; i < count; ++i) samples_[i] += gain * other.samples_[i];
}

void SoundSynth::Echo(float delay, float feedback, int repeats) {
  const std::vector<float> dry = samples_;
  const long step = std::lround(delay * rate_);
  float level = 1;
  for (int r = 1; r <= repeats; ++r) {
    level *= feedback;
    for (std::size_t i = 0; i < dry.size(); ++i) Add(static_cast<long>(i) + step * r, level * dry[i]);
  }
}

void SoundSynth::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : samples_) s *= scale;
}

AudioClipPtr SoundSynth::ToClip(std::string name) const {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate_;
  clip->samples = samples_;
  return clip;
}

}  // namespace gridfall::art
