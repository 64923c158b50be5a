// Oscillators read a sine table, envelopes shape each note, and noise comes from a seeded generator,
// so every clip has the same samples on every run.
#include "art/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace gridfall::art {

namespace {

constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPhaseSteps = 4294967296.0;  // a full turn of the 32-bit phase

// One turn of a sine, read with linear interpolation; phases are 32-bit fractions of a turn, so
// harmonics wrap by themselves when the phase is multiplied.
const std::vector<float>& SineTable() {
  static const std::vector<float> table = [] {
    std::vector<float> values(kTableSize + 1);
    for (int i = 0; i <= kTableSize; ++i) values[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return values;
  }();
  return table;
}

float Sine(const std::vector<float>& table, std::uint32_t phase) {
  const std::uint32_t index = phase >> (32 - kTableBits);
  const float fraction = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) / (1u << (32 - kTableBits));
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

// A step of more than a turn wraps, as the phase itself does.
std::uint32_t PhaseStep(double step) {
  return static_cast<std::uint32_t>(step < kPhaseSteps ? step : std::fmod(step, kPhaseSteps));
}

// A few harmonics each, so the square and triangle stay soft and do not alias. The bell's top
// partial and the chorus twin are out of tune on purpose and run on a phase of their own.
float Oscillate(const std::vector<float>& t, Wave wave, std::uint32_t p, std::uint32_t other) {
  switch (wave) {
    case Wave::Sine:
      return Sine(t, p);
    case Wave::Triangle:
      return 0.81f * (Sine(t, p) - Sine(t, 3 * p) / 9 + Sine(t, 5 * p) / 25);
    case Wave::Square:
      return 0.9f * (Sine(t, p) + Sine(t, 3 * p) / 3 + Sine(t, 5 * p) / 5 + Sine(t, 7 * p) / 7);
    case Wave::Bell:
      return 0.7f * Sine(t, p) + 0.2f * Sine(t, 2 * p) + 0.1f * Sine(t, other);
    case Wave::Chorus:
      return 0.64f * Sine(t, p) + 0.36f * Sine(t, other);
  }
  return 0;
}

// The envelope, stepped sample by sample: a linear rise, then a multiplicative decay, with the
// release fade applied on top near the end.
class EnvelopeSteps {
 public:
  EnvelopeSteps(const Envelope& envelope, long count, int rate)
      : attackSamples_(std::max(1L, std::lround(envelope.attack * rate))),
        releaseSamples_(std::max(1L, std::lround(envelope.release * rate))),
        count_(count),
        decayFactor_(static_cast<float>(std::exp(-1.0 / (envelope.decay * rate)))) {}
  float Next(long i) {
    if (i < attackSamples_) return static_cast<float>(i) / attackSamples_ * Release(i);
    level_ *= i == attackSamples_ ? 1.0f : decayFactor_;
    return level_ * Release(i);
  }

 private:
  float Release(long i) const {
    const long left = count_ - i;
    return left < releaseSamples_ ? static_cast<float>(left) / releaseSamples_ : 1.0f;
  }
  long attackSamples_, releaseSamples_, count_;
  float decayFactor_;
  float level_ = 1;
};

}  // namespace

float NoteHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

SoundSynth::SoundSynth(int sampleRate, float seconds, std::uint32_t noiseSeed, bool wrapAround)
    : rate_(sampleRate),
      samples_(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f),
      noise_(noiseSeed),
      wrap_(wrapAround) {}

long SoundSynth::IndexOf(long first, long offset) const {
  const long count = static_cast<long>(samples_.size());
  long index = first + offset;
  if (!wrap_) return index < count ? index : -1;
  while (index >= count) index -= count;
  return index;
}

void SoundSynth::Tone(float start, float length, float fromHz, float toHz, Wave wave, Envelope envelope, float gain) {
  const std::vector<float>& table = SineTable();
  const long first = std::lround(start * rate_);
  const long count = std::lround(length * rate_);
  const double glide = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / std::max(count, 1L));
  double step = fromHz / rate_ * kPhaseSteps;
  const double otherRatio = wave == Wave::Chorus ? 1.003 : 4.2;
  std::uint32_t phase = 0, other = 0;
  EnvelopeSteps levels(envelope, count, rate_);
  for (long i = 0; i < count; ++i) {
    const long index = IndexOf(first, i);
    if (index < 0) break;
    samples_[index] += gain * levels.Next(i) * Oscillate(table, wave, phase, other);
    phase += PhaseStep(step);
    other += PhaseStep(step * otherRatio);
    step *= glide;
  }
}

float SoundSynth::NextNoise() {
  noise_ = noise_ * 1664525u + 1013904223u;
  return static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
}

float SoundSynth::Chance() { return (NextNoise() + 1) * 0.5f; }

void SoundSynth::Noise(float start, float length, float fromHz, float toHz, Envelope envelope, float gain,
                       bool highPass) {
  const long first = std::lround(start * rate_);
  const long count = std::lround(length * rate_);
  const double glide = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / std::max(count, 1L));
  double cutoff = fromHz;
  float stage = 0, filtered = 0;
  EnvelopeSteps levels(envelope, count, rate_);
  for (long i = 0; i < count; ++i) {
    const long index = IndexOf(first, i);
    if (index < 0) break;
    const float w = static_cast<float>(kTwoPi * cutoff / rate_);
    const float k = w / (1 + w);  // the one-pole coefficient, close to 1 - e^-w and cheaper
    cutoff *= glide;
    const float white = NextNoise();
    // Two poles, so the noise above the cutoff falls away steeply instead of hissing on.
    stage += k * (white - stage);
    filtered += k * (stage - filtered);
    samples_[index] += gain * levels.Next(i) * (highPass ? white - filtered : filtered);
  }
}

void SoundSynth::MixIn(const SoundSynth& other, float gain) { MixIn(other, gain, 0, samples_.size()); }

void SoundSynth::MixIn(const SoundSynth& other, float gain, std::size_t from, std::size_t to) {
  const std::size_t end = std::min({to, samples_.size(), other.samples_.size()});
  for (std::size_t i = from; i < end; ++i) samples_[i] += gain * other.samples_[i];
}

void SoundSynth::Echo(float delay, float feedback, int repeats) {
  const std::vector<float> dry = samples_;
  const long step = std::lround(delay * rate_);
  float level = 1;
  for (int r = 1; r <= repeats; ++r) {
    level *= feedback;
    AddDelayed(dry, step * r, level, 0, dry.size());
  }
}

void SoundSynth::AddDelayed(const std::vector<float>& dry, long offset, float level, std::size_t from, std::size_t to) {
  const std::size_t end = std::min(to, dry.size());
  for (std::size_t i = from; i < end; ++i) {
    const long index = IndexOf(static_cast<long>(i), offset);
    if (index >= 0) samples_[index] += level * dry[i];
  }
}

void SoundSynth::Normalize(float peak) {
  const float loudest = Peak(0, samples_.size());
  if (loudest <= 0) return;
  Scale(peak / loudest, 0, samples_.size());
}

float SoundSynth::Peak(std::size_t from, std::size_t to) const {
  float loudest = 0;
  for (std::size_t i = from; i < std::min(to, samples_.size()); ++i)
    loudest = std::max(loudest, std::fabs(samples_[i]));
  return loudest;
}

void SoundSynth::Scale(float factor, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < std::min(to, samples_.size()); ++i) samples_[i] *= factor;
}

AudioClipPtr SoundSynth::ToClip(std::string name) const {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate_;
  clip->samples = samples_;
  return clip;
}

}  // namespace gridfall::art
