// Signed distances of the shapes the painters draw, and colour mixing; distances are negative inside.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace gridfall::art {

inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float SmoothStep(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

inline float Circle(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }

// A box centred on `centre` with half sizes `half` and corners rounded by `radius`.
inline float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A line from a to b drawn `thickness` wide with round ends.
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
  return Length(pa - ba * h) - thickness * 0.5f;
}

// The outline of a shape, `thickness` wide, from its distance.
inline float Outline(float distance, float thickness) { return std::fabs(distance) - thickness * 0.5f; }

// A convex or concave polygon given by its corners in order.
inline float Polygon(Vec2 p, const Vec2* corners, int count) {
  float best = Dot(p - corners[0], p - corners[0]);
  float sign = 1;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const Vec2 e = corners[j] - corners[i], w = p - corners[i];
    const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    best = std::min(best, Dot(b, b));
    const bool c1 = p.y >= corners[i].y, c2 = p.y<corners[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(best);
}

// A star of `points` tips between the radii `outer` and `inner`, one tip straight up.
inline float Star(Vec2 p, Vec2 centre, float outer, float inner, int points) {
  Vec2 corners[16];
  const int count = std::min(points * 2, 16);
  for (int i = 0; i < count; ++i) {
    const float angle = 1.5707963f + 3.14159265f * i / points;
    const float radius = i % 2 == 0 ? outer : inner;
    corners[i] = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  }
  return Polygon(p, corners, count);
}

// Straight-alpha colour, each channel 0 to 1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba Hex(unsigned rgb, float alpha = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba Lighten(Rgba c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
inline Rgba Darken(Rgba c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
inline Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }
inline float Luminance(Rgba c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace gridfall::art
