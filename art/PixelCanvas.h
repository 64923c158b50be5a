// A square of straight-alpha pixels that the painters draw on in unit coordinates, then turn into a sprite.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "art/Shapes.h"
#include "platform/Sprite.h"

namespace gridfall::art {

// Painting coordinates run from -1 to 1 across the canvas, y pointing up, at pixel centres.
class PixelCanvas {
 public:
  explicit PixelCanvas(int size);

  // Runs `paint` on canvases that keep no pixels and paint nothing: the sprite it returns has the
  // name, size and border of the real painting and no bytes. A painter that uses no canvas paints for real.
  static SpritePtr Measure(const std::function<SpritePtr()>& paint);

  int size() const { return size_; }
  // One pixel in painting units: shapes are smoothed over this width.
  float pixel() const { return pixel_; }
  Vec2 PointOf(int x, int y) const { return {(x + 0.5f) * pixel_ - 1, 1 - (y + 0.5f) * pixel_}; }

  // Lays `colour` over the pixel with the given coverage (0 to 1), the usual "over" blend.
  void Blend(int x, int y, Rgba colour, float coverage);
  // Fills a shape given by its distance, smoothed at the edge, with one colour or one colour per point.
  // Squares of pixels that lie wholly outside the shape are skipped, and those wholly inside are covered
  // without asking the distance again: a distance never changes faster than the point moves, so the
  // distance at a square's middle bounds all of its pixels.
  template <class Distance, class Shade>
  void Fill(Distance distance, Shade shade) {
    if (measuring_) return;
    constexpr int kBlock = 8;
    const float reach = (kBlock * 0.7072f + 1) * pixel();
    for (int top = 0; top < size_; top += kBlock)
      for (int left = 0; left < size_; left += kBlock) {
        const int right = std::min(left + kBlock, size_), bottom = std::min(top + kBlock, size_);
        const Vec2 middle = (PointOf(left, top) + PointOf(right - 1, bottom - 1)) * 0.5f;
        const float atMiddle = distance(middle);
        if (atMiddle > reach) continue;
        if (atMiddle < -reach) {
          for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Blend(x, y, shade(PointOf(x, y)), 1);
          continue;
        }
        for (int y = top; y < bottom; ++y)
          for (int x = left; x < right; ++x) {
            const Vec2 p = PointOf(x, y);
            const float coverage = Coverage(distance(p));
            if (coverage > 0) Blend(x, y, shade(p), coverage);
          }
      }
  }
  template <class Distance>
  void Fill(Distance distance, Rgba colour) {
    Fill(distance, [colour](Vec2) { return colour; });
  }
  float Coverage(float distance) const { return Clamp01(0.5f - distance / pixel()); }

  Rgba at(int x, int y) const {
    return measuring_ ? Rgba{0, 0, 0, 0} : pixels_[static_cast<std::size_t>(y) * size_ + x];
  }
  // One scene unit across; `sliceBorder` pixels at each edge keep their size when it is drawn larger.
  SpritePtr ToSprite(std::string name, float sliceBorder = 0) const;

 private:
  int size_;
  float pixel_;
  bool measuring_;
  std::vector<Rgba> pixels_;  // top row first
};

}  // namespace gridfall::art
