// The easing curves: progress 0..1 in, eased progress out; the ends are exact so animations land.
#include "platform/Ease.h"

#include <cmath>

namespace gridfall {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // the usual overshoot of the back curves

// Four pieces of one parabola that meet at 1, since n equals d * d. At t = 0.5 the second applies:
// 0.5 - 1.5 / 2.75 is about -0.045, which gives 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The halves meet at 0.5. The first dips below 0: t = 0.25 gives about -0.1.
float InOutBack(float t) {
  constexpr float c = kBack * 1.525f;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
  const float u = 2 * t - 2;
  return (u * u * ((c + 1) * u + c) + 2) / 2;
}

float OutElastic(float t) {
  if (t <= 0) return 0;
  // The formula alone would give about 1.0005 at t = 1.
  if (t >= 1) return 1;
  return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
}

}  // namespace

// t is not clamped, so Linear returns 1.2 for 1.2.
float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutBounce:
      // Two half-size bounces, the first one mirrored: t = 0.25 gives (1 - 0.765625) / 2, about
      // 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return InOutBack(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::OutCubic:
      return 1 - (1 - t) * (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace gridfall
