// Pixel blending and the conversion of a painted canvas into an engine sprite.
#include "art/PixelCanvas.h"

#include <cmath>

namespace gridfall::art {

PixelCanvas::PixelCanvas(int size)
    : size_(size), pixel_(2.0f / size), pixels_(static_cast<std::size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

void PixelCanvas::Blend(int x, int y, Rgba colour, float coverage) {
  Rgba& under = pixels_[static_cast<std::size_t>(y) * size_ + x];
  const float a = Clamp01(colour.a * coverage);
  if (a >= 1) {  // an opaque cover hides what was under it: the mix below gives exactly this
    under = {colour.r, colour.g, colour.b, 1};
    return;
  }
  const float out = a + under.a * (1 - a);
  if (out <= 0) return;
  // Straight alpha: mix the colours by their share of the resulting opacity.
  const float keep = under.a * (1 - a) / out;
  under = {colour.r * a / out + under.r * keep, colour.g * a / out + under.g * keep,
           colour.b * a / out + under.b * keep, out};
}

namespace {

// Clear pixels take the colour of a painted neighbour, so filtering at an edge does not pull in black.
void BleedIntoClearPixels(std::vector<Rgba>& pixels, int size) {
  const std::vector<Rgba> source = pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgba& p = pixels[static_cast<std::size_t>(y) * size + x];
      if (p.a > 0) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
          const Rgba& n = source[static_cast<std::size_t>(ny) * size + nx];
          if (n.a > 0) p = {n.r, n.g, n.b, 0};
        }
    }
}

}  // namespace

SpritePtr PixelCanvas::ToSprite(std::string name, float sliceBorder) const {
  std::vector<Rgba> pixels = pixels_;
  BleedIntoClearPixels(pixels, size_);
  auto sprite = Sprite::Create(std::move(name), size_, size_, static_cast<float>(size_));
  sprite->sliceBorder = sliceBorder;
  // Rounds half up, as lround does for these non-negative values, without its library call per
  // channel (a sixth of a headless start's instructions): the fraction of a float below 256 is exact.
  auto byte = [](float v) {
    const float scaled = Clamp01(v) * 255;
    const int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - whole >= 0.5f ? 1 : 0));
  };
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgba& p = pixels[i];
    sprite->rgba[i * 4 + 0] = byte(p.r);
    sprite->rgba[i * 4 + 1] = byte(p.g);
    sprite->rgba[i * 4 + 2] = byte(p.b);
    sprite->rgba[i * 4 + 3] = byte(p.a);
  }
  return sprite;
}

}  // namespace gridfall::art
