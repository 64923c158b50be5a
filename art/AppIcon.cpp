// The app icon: the plate, then cells of the first skin scaled into a small piece arrangement.
#include "art/AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/CellPainter.h"
#include "art/PixelCanvas.h"

namespace gridfall::art {

namespace {

struct IconCell {
  int column, row, colour;
};
// An L piece and a square beside it, on a 3 × 3 grid: readable as this game at any size.
constexpr std::array<IconCell, 7> kCells = {{
    {0, 0, 2},
    {0, 1, 2},
    {0, 2, 2},
    {1, 2, 2},
    {2, 0, 5},
    {2, 1, 5},
    {1, 0, 0},
}};

Rgba SpritePixel(const Sprite& sprite, int x, int y) {
  x = std::clamp(x, 0, sprite.width - 1);
  y = std::clamp(y, 0, sprite.height - 1);
  const std::uint8_t* p = &sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The sprite's colour at (u, v) in 0..1, mixed from its four nearest pixels.
Rgba Sample(const Sprite& sprite, float u, float v) {
  const float x = u * sprite.width - 0.5f, y = v * sprite.height - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const Rgba top = Mix(SpritePixel(sprite, x0, y0), SpritePixel(sprite, x0 + 1, y0), fx);
  const Rgba bottom = Mix(SpritePixel(sprite, x0, y0 + 1), SpritePixel(sprite, x0 + 1, y0 + 1), fx);
  return Mix(top, bottom, fy);
}

void PaintCell(PixelCanvas& canvas, const Sprite& cell, int left, int top, int side) {
  for (int y = std::max(0, top); y < std::min(canvas.size(), top + side); ++y)
    for (int x = std::max(0, left); x < std::min(canvas.size(), left + side); ++x) {
      const Rgba colour = Sample(cell, (x - left + 0.5f) / side, (y - top + 0.5f) / side);
      canvas.Blend(x, y, {colour.r, colour.g, colour.b, 1}, colour.a);
    }
}

}  // namespace

SpritePtr AppIcon::Paint(int size) {
  PixelCanvas canvas(size);
  canvas.Fill([](Vec2) { return -1.0f; }, [](Vec2 p) { return Mix(Hex(0x1b2a4a), Hex(0x0b1020), (1 - p.y) / 2); });
  // Three cells across the middle 60 %, with a small gap between them.
  const int step = static_cast<int>(size * 0.2f);
  const int side = std::max(1, static_cast<int>(step * 0.94f));
  const int origin = (size - 3 * step) / 2;
  for (const IconCell& cell : kCells) {
    const SpritePtr sprite = CellPainter::Paint(0, cell.colour);
    PaintCell(canvas, *sprite, origin + cell.column * step, origin + cell.row * step, side);
  }
  return canvas.ToSprite("AppIcon");
}

}  // namespace gridfall::art
