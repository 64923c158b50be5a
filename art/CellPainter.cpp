// The six cell styles. Painting units run from -1 to 1 across the cell; every style leaves a hair of
// margin so the edge is smoothed, and the board's own gap separates the cells.
#include "art/CellPainter.h"

#include <cmath>
#include <string>

#include "art/GlyphPainter.h"
#include "art/PixelCanvas.h"
#include "art/SkinPalettes.h"

namespace gridfall::art {

namespace {

// An ellipse's distance, close enough for highlights.
float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
  return (Length(q) - 1) * std::min(radii.x, radii.y);
}

// Raised block: a face with a soft vertical gradient inside a bevel lit from the top left, and a gloss.
void PaintGlossy(PixelCanvas& canvas, Rgba base) {
  auto outer = [](Vec2 p) { return RoundedBox(p, {0, 0}, {0.97f, 0.97f}, 0.16f); };
  const float seam = canvas.pixel();
  canvas.Fill(outer, [base, seam](Vec2 p) {
    const float face = RoundedBox(p, {0, 0}, {0.7f, 0.7f}, 0.08f);
    if (face < 0) return Mix(Lighten(base, 0.18f), Darken(base, 0.1f), Clamp01((0.7f - p.y) / 1.4f));
    // Which bevel side a point is on: blended over a pixel at the diagonal seams.
    const float upper = SmoothStep(-seam, seam, p.y - std::fabs(p.x));
    const float lower = SmoothStep(-seam, seam, -p.y - std::fabs(p.x));
    const float left = SmoothStep(-seam, seam, -p.x - std::fabs(p.y));
    Rgba side = Darken(base, 0.22f);  // right
    side = Mix(side, Lighten(base, 0.22f), left);
    side = Mix(side, Lighten(base, 0.5f), upper);
    side = Mix(side, Darken(base, 0.4f), lower);
    return side;
  });
  canvas.Fill(
      [](Vec2 p) {
        return Ellipse(p, {0, 0.42f}, {0.6f, 0.26f});
      },
      [](Vec2 p) {
        return Rgba{1, 1, 1, 0.12f + 0.3f * Clamp01((p.y - 0.2f) / 0.45f)};
      });
  canvas.Fill([outer](Vec2 p) { return Outline(outer(p) + 0.02f, 0.05f); }, WithAlpha(Darken(base, 0.55f), 0.85f));
}

// Flat tile: one colour on a darker lip, with a small corner shine.
void PaintFlat(PixelCanvas& canvas, Rgba base) {
  canvas.Fill([](Vec2 p) { return RoundedBox(p, {0, 0}, {0.96f, 0.96f}, 0.34f); }, Darken(base, 0.24f));
  canvas.Fill([](Vec2 p) { return RoundedBox(p, {0, 0.08f}, {0.96f, 0.88f}, 0.32f); }, base);
  canvas.Fill([](Vec2 p) { return Segment(p, {-0.58f, 0.58f}, {-0.22f, 0.58f}, 0.14f); }, Rgba{1, 1, 1, 0.45f});
  canvas.Fill([](Vec2 p) { return Circle(p, {-0.64f, 0.3f}, 0.07f); }, Rgba{1, 1, 1, 0.45f});
}

// Pixel-art brick: 16 × 16 art pixels, an outline, a dithered light and shadow edge, mortar lines.
Rgba BrickPixel(int i, int j, Rgba base) {
  const bool corner = (i == 0 || i == 15) && (j == 0 || j == 15);
  if (corner) return {0, 0, 0, 0};
  if (i == 0 || j == 0 || i == 15 || j == 15) return Darken(base, 0.55f);
  const bool checker = (i + j) % 2 == 0;
  if (j == 1 || i == 1) return checker ? Lighten(base, 0.5f) : Lighten(base, 0.22f);
  if (j == 14 || i == 14) return checker ? Darken(base, 0.35f) : Darken(base, 0.15f);
  const bool mortarRow = j == 5 || j == 10;
  const bool mortarColumn = (j < 5 && i == 8) || (j > 5 && j < 10 && (i == 4 || i == 11)) || (j > 10 && i == 8);
  if (mortarRow || mortarColumn) return Darken(base, 0.28f);
  if (j == 2 || j == 6 || j == 11) return Lighten(base, 0.12f);  // the top of each brick catches the light
  return base;
}

void PaintPixelBrick(PixelCanvas& canvas, Rgba base) {
  const int artPixel = canvas.size() / 16;
  for (int y = 0; y < canvas.size(); ++y)
    for (int x = 0; x < canvas.size(); ++x) canvas.Blend(x, y, BrickPixel(x / artPixel, y / artPixel, base), 1);
}

// Jelly bubble: a soft translucent blob lit from inside, a rim, and a bright wet highlight.
void PaintJelly(PixelCanvas& canvas, Rgba base) {
  auto blob = [](Vec2 p) { return RoundedBox(p, {0, -0.02f}, {0.95f, 0.92f}, 0.6f); };
  canvas.Fill(blob, [base](Vec2 p) {
    const float d = Length(p - Vec2{-0.2f, 0.28f});
    return WithAlpha(Mix(Lighten(base, 0.32f), Darken(base, 0.16f), Clamp01(d / 1.25f)), 0.94f);
  });
  canvas.Fill([blob](Vec2 p) { return Outline(blob(p) + 0.05f, 0.07f); }, WithAlpha(Darken(base, 0.28f), 0.55f));
  canvas.Fill([](Vec2 p) { return Ellipse(p, {0.05f, -0.62f}, {0.45f, 0.1f}); }, WithAlpha(Lighten(base, 0.6f), 0.45f));
  canvas.Fill([](Vec2 p) { return Ellipse(p, {-0.36f, 0.46f}, {0.3f, 0.17f}); }, Rgba{1, 1, 1, 0.88f});
  canvas.Fill([](Vec2 p) { return Circle(p, {0.08f, 0.6f}, 0.08f); }, Rgba{1, 1, 1, 0.8f});
}

// Neon tube: a bright outline with a white-hot core and a glow, on a dark tile.
void PaintNeon(PixelCanvas& canvas, Rgba base) {
  auto tile = [](Vec2 p) { return RoundedBox(p, {0, 0}, {0.97f, 0.97f}, 0.2f); };
  auto tube = [](Vec2 p) { return RoundedBox(p, {0, 0}, {0.7f, 0.7f}, 0.22f); };
  canvas.Fill(tile, [base, tube](Vec2 p) {
    const float glow = std::exp(-std::fabs(tube(p)) / 0.11f);
    const float inside = tube(p) < 0 ? 0.3f : 0.0f;
    return Mix(Hex(0x0D0D1A), base, Clamp01(0.75f * glow + inside));
  });
  canvas.Fill([tube](Vec2 p) { return Outline(tube(p), 0.11f); }, base);
  canvas.Fill([tube](Vec2 p) { return Outline(tube(p), 0.035f); }, Lighten(base, 0.75f));
}

// Colour-blind safe: a plain tile in a safe colour, with a bold glyph that names the colour index.
void PaintGlyphTile(PixelCanvas& canvas, Rgba base, int colourIndex) {
  auto tile = [](Vec2 p) { return RoundedBox(p, {0, 0}, {0.96f, 0.96f}, 0.16f); };
  canvas.Fill(tile, base);
  canvas.Fill([tile](Vec2 p) { return Outline(tile(p) + 0.05f, 0.07f); }, Darken(base, 0.3f));
  const Rgba ink = Luminance(base) > 0.45f ? Rgba{0.1f, 0.1f, 0.16f, 0.9f} : Rgba{1, 1, 1, 0.95f};
  canvas.Fill([colourIndex](Vec2 p) { return GlyphPainter::Distance(colourIndex, p, 0.5f); }, ink);
}

}  // namespace

SpritePtr CellPainter::Paint(int skin, int colourIndex) {
  PixelCanvas canvas(kCellPixels);
  const Rgba base = SkinPalettes::Colour(skin, colourIndex);
  switch (skin) {
    case 0:
      PaintGlossy(canvas, base);
      break;
    case 1:
      PaintFlat(canvas, base);
      break;
    case 2:
      PaintPixelBrick(canvas, base);
      break;
    case 3:
      PaintJelly(canvas, base);
      break;
    case 4:
      PaintNeon(canvas, base);
      break;
    default:
      PaintGlyphTile(canvas, base, colourIndex);
      break;
  }
  return canvas.ToSprite("Skin/" + std::to_string(skin) + "/" + std::to_string(colourIndex + 1));
}

}  // namespace gridfall::art
