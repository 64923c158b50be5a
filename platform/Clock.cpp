// The clock: frame time as handed in, and the fixed steps owed by the accumulator.
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace gridfall {

namespace {
// Float frame durations summed in double still land a hair short of a whole step now and then.
constexpr double kStepTolerance = 1e-6;
}  // namespace

int Clock::BeginFrame(float frameDuration) {
  if (!(frameDuration > 0)) frameDuration = 0;  // also catches NaN
  deltaTime_ = frameDuration;
  time_ += frameDuration;
  ++frameCount_;
  accumulator_ += std::min(frameDuration, kMaximumFrameDuration);
  int steps = 0;
  while (accumulator_ >= fixedInterval_ - kStepTolerance) {
    accumulator_ -= fixedInterval_;
    ++steps;
  }
  return steps;
}

void Clock::setFixedInterval(float seconds) {
  // A zero or negative interval would owe endless steps; such a value keeps the last good one.
  if (seconds > 0 && std::isfinite(seconds)) fixedInterval_ = seconds;
}

}  // namespace gridfall
