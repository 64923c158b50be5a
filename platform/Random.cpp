// The shared random source: the generator's raw 32-bit output mapped to ranges by our own arithmetic.
#include "platform/Random.h"

#include <cmath>

#include "platform/ProcessState.h"

namespace gridfall {

namespace {
// Both sources start over as in a fresh process.
[[maybe_unused]] const bool registered = ProcessState::AddReset([] {
  Random::Shared() = Random();
  Random::Effects() = Random();
});
}  // namespace

Random& Random::Shared() {
  static Random shared;
  return shared;
}

Random& Random::Effects() {
  static Random effects;
  return effects;
}

void Random::Seed(std::uint64_t seed) {
  generator_.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
  seed_ = seed;
  draws_ = 0;
}

void Random::SeekTo(std::uint64_t seed, std::uint64_t count) {
  Seed(seed);
  generator_.discard(count);
  draws_ = count;
}

std::uint32_t Random::Next() {
  ++draws_;
  return static_cast<std::uint32_t>(generator_());
}

int Random::Range(int low, int high) {
  if (high <= low) return low;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
  // Rejection keeps every value equally likely: outputs past the last whole multiple of the span
  // are drawn again.
  const std::uint64_t outputs = std::uint64_t{1} << 32;
  const std::uint64_t limit = outputs - outputs % span;
  std::uint64_t draw = Next();
  while (draw >= limit) draw = Next();
  return static_cast<int>(low + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float low, float high) {
  if (!(high > low)) return low;
  const float value = low + (high - low) * Value();
  return value < high ? value : std::nextafter(high, low);
}

float Random::Value() {
  // The top 24 bits fill a float's mantissa exactly, so the result is never 1.
  return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace gridfall
