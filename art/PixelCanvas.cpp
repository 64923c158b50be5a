// Pixel blending and the conversion of a painted canvas into an engine sprite.
#include "art/PixelCanvas.h"

#include <cmath>

namespace gridfall::art {

namespace {
thread_local bool measuringHere = false;  // canvases made on this thread now keep no pixels
}  // namespace

PixelCanvas::PixelCanvas(int size)
    : size_(size),
      pixel_(2.0f / size),
      measuring_(measuringHere),
      pixels_(measuring_ ? 0 : static_cast<std::size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

SpritePtr PixelCanvas::Measure(const std::function<SpritePtr()>& paint) {
  struct Scope {
    bool before = measuringHere;
    Scope() { measuringHere = true; }
    ~Scope() { measuringHere = before; }
  } scope;
  return paint();
}

void PixelCanvas::Blend(int x, int y, Rgba colour, float coverage) {
  if (measuring_) return;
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

// A clear pixel takes the colour of a painted neighbour, so filtering at an edge does not pull in black.
Rgba Bled(const std::vector<Rgba>& pixels, int size, int x, int y) {
  Rgba p = pixels[static_cast<std::size_t>(y) * size + x];
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
      const Rgba& n = pixels[static_cast<std::size_t>(ny) * size + nx];
      if (n.a > 0) p = {n.r, n.g, n.b, 0};
    }
  return p;
}

}  // namespace

SpritePtr PixelCanvas::ToSprite(std::string name, float sliceBorder) const {
  if (measuring_) {  // the sprite's shape alone: no bytes to allocate or fill
    auto shape = Sprite::Create(std::move(name), 0, 0, static_cast<float>(size_));
    shape->width = shape->height = size_;
    shape->sliceBorder = sliceBorder;
    return shape;
  }
  auto sprite = Sprite::Create(std::move(name), size_, size_, static_cast<float>(size_));
  sprite->sliceBorder = sliceBorder;
  // Rounds half up, as lround does for these non-negative values, without its library call per
  // channel (a sixth of a headless start's instructions): the fraction of a float below 256 is exact.
  auto byte = [](float v) {
    const float scaled = Clamp01(v) * 255;
    const int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - whole >= 0.5f ? 1 : 0));
  };
  // Read straight from the canvas and written straight into the sprite: no copy of the pixels.
  std::uint8_t* out = sprite->rgba.data();
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x, out += 4) {
      const Rgba& painted = pixels_[static_cast<std::size_t>(y) * size_ + x];
      const Rgba p = painted.a > 0 ? painted : Bled(pixels_, size_, x, y);
      out[0] = byte(p.r);
      out[1] = byte(p.g);
      out[2] = byte(p.b);
      out[3] = byte(p.a);
    }
  return sprite;
}

}  // namespace gridfall::art
