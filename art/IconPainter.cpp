// The interface sprites, each one scene unit across; painting units run from -1 to 1, y up.
#include "art/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "art/PixelCanvas.h"
#include "art/SkinPalettes.h"

namespace gridfall::art {

namespace {

float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
  return (Length(q) - 1) * std::min(radii.x, radii.y);
}

Vec2 Rotate(Vec2 v, float degrees) {
  const float a = degrees * 3.14159265f / 180;
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

auto Everywhere() {
  return [](Vec2) { return -1.0f; };
}

void PaintSparkle(PixelCanvas& canvas, Vec2 centre, float size) {
  canvas.Fill([=](Vec2 p) { return Star(p, centre, size, size * 0.3f, 4); }, Hex(0xFFD43B));
  canvas.Fill([=](Vec2 p) { return Circle(p, centre, size * 0.22f); }, Rgba{1, 1, 1, 0.9f});
}

// A round badge with a soft lower shade, the base of the two button icons.
void PaintBadge(PixelCanvas& canvas, Rgba colour) {
  canvas.Fill([](Vec2 p) { return Circle(p, {0, -0.04f}, 0.92f); }, Darken(colour, 0.3f));
  canvas.Fill(
      [](Vec2 p) {
        return Circle(p, {0, 0.02f}, 0.9f);
      },
      [colour](Vec2 p) { return Mix(Lighten(colour, 0.15f), colour, Clamp01((0.9f - p.y) / 1.8f)); });
}

}  // namespace

SpritePtr IconPainter::TileBackground() {
  // Opaque and dark in both themes: the landing highlight draws it at 150/255 over the bright well of
  // the board plate beneath, which is what makes a highlighted cell stand out.
  PixelCanvas canvas(96);
  auto tile = [](Vec2 p) { return RoundedBox(p, {0, 0}, {0.94f, 0.94f}, 0.2f); };
  canvas.Fill(tile, [](Vec2 p) { return Mix(Hex(0x2A2E3B), Hex(0x222530), Clamp01((0.9f - p.y) / 1.8f)); });
  canvas.Fill([tile](Vec2 p) { return Outline(tile(p) + 0.05f, 0.06f); }, Hex(0x343949));
  return canvas.ToSprite("TileBackground");
}

SpritePtr IconPainter::BoardBackground() {
  // A dark plate with a bright well under every cell: hidden by the opaque cell, it shows through a
  // highlighted one. The wells sit where the board lays its cells out (kBoardUnits, kCellPitchUnits).
  PixelCanvas canvas(512);
  auto plate = [](Vec2 p) { return RoundedBox(p, {0, 0}, {0.985f, 0.985f}, 0.04f); };
  canvas.Fill(plate, Hex(0x171921));
  canvas.Fill([plate](Vec2 p) { return Outline(plate(p) + 0.006f, 0.01f); }, Hex(0x3A3F52));
  const float unit = 2.0f / kBoardUnits;  // painting units per board unit
  const float half = kCellPitchUnits * 0.37f * unit, radius = kCellPitchUnits * 0.08f * unit;
  // One fill for all hundred wells: a point is only ever near the well of the cell it falls in (the
  // wells are alike and far apart), so the distance to that one is the distance to them all.
  const float pitch = kCellPitchUnits * unit;
  auto nearest = [](float cell) { return std::clamp(std::round(cell + 4.5f), 0.0f, 9.0f); };
  canvas.Fill(
      [=](Vec2 p) {
        const float c = nearest(p.x / pitch), r = nearest(p.y / pitch);
        const Vec2 centre{(c - 4.5f) * kCellPitchUnits * unit, (r - 4.5f) * kCellPitchUnits * unit};
        return RoundedBox(p, centre, {half, half}, radius);
      },
      Hex(0xF4F7FF));
  return canvas.ToSprite("BoardBackground");
}

SpritePtr IconPainter::LineGlow() {
  // Soft across the line and along its ends; the scene stretches it over a row or a column.
  PixelCanvas canvas(64);
  canvas.Fill(Everywhere(), [](Vec2 p) {
    const float across = 1 - SmoothStep(0.3f, 1.0f, std::fabs(p.y));
    const float along = 1 - SmoothStep(0.94f, 1.0f, std::fabs(p.x));
    return Rgba{1, 1, 1, across * along};
  });
  return canvas.ToSprite("LineGlow");
}

SpritePtr IconPainter::Flash() {
  PixelCanvas canvas(128);
  canvas.Fill(Everywhere(), [](Vec2 p) {
    // A white-hot core, an orange body and a soft edge.
    const float d = Clamp01(Length(p));
    const float body = 1 - SmoothStep(0.45f, 1.0f, d);
    return WithAlpha(Mix(Hex(0xFFFBE8), Hex(0xFF7A1A), SmoothStep(0.1f, 0.7f, d)), body);
  });
  return canvas.ToSprite("Flash");
}

SpritePtr IconPainter::Panel() {
  // Its corners are sliced off, so a panel or button of any size keeps round corners.
  PixelCanvas canvas(128);
  canvas.Fill(
      [](Vec2 p) {
        return RoundedBox(p, {0, 0}, {0.97f, 0.97f}, 0.5f);
      },
      [](Vec2 p) {
        return Mix(Rgba{1, 1, 1, 1}, Rgba{0.93f, 0.93f, 0.95f, 1}, Clamp01((0.4f - p.y) / 1.4f));
      });
  return canvas.ToSprite("Panel", 40);
}

SpritePtr IconPainter::White() {
  PixelCanvas canvas(8);
  canvas.Fill(Everywhere(), Rgba{1, 1, 1, 1});
  return canvas.ToSprite("White");
}

SpritePtr IconPainter::Shadow() {
  // A hollow halo that peaks a little inside the sprite's edge and is clear in the middle, so that,
  // scaled a bit larger than what it sits behind, it glows around it without clouding it. White, for
  // the scene to tint.
  PixelCanvas canvas(128);
  canvas.Fill(Everywhere(), [](Vec2 p) {
    const float d = RoundedBox(p, {0, 0}, {0.88f, 0.88f}, 0.12f);
    const float inside = SmoothStep(-0.14f, 0.0f, d), outside = 1 - SmoothStep(0.0f, 0.11f, d);
    return Rgba{1, 1, 1, 0.8f * inside * outside};
  });
  return canvas.ToSprite("Shadow");
}

SpritePtr IconPainter::MagicHat() {
  PixelCanvas canvas(128);
  const Rgba indigo = Hex(0x3D3380);
  canvas.Fill([](Vec2 p) { return Ellipse(p, {0, -0.76f}, {0.8f, 0.12f}); }, Rgba{0, 0, 0, 0.22f});
  auto brim = [](Vec2 p) { return Ellipse(p, {0, -0.54f}, {0.94f, 0.18f}); };
  const Vec2 crown[4] = {{-0.52f, -0.54f}, {0.52f, -0.54f}, {0.44f, 0.64f}, {-0.44f, 0.64f}};
  auto crownShape = [&](Vec2 p) { return std::min(Polygon(p, crown, 4), Ellipse(p, {0, 0.64f}, {0.44f, 0.09f})); };
  // A light rim first, so the dark hat stands out on the night background as well.
  canvas.Fill([&](Vec2 p) { return std::min(brim(p), crownShape(p)) - 0.035f; }, Lighten(indigo, 0.5f));
  canvas.Fill(brim, Darken(indigo, 0.3f));
  // The crown is lit from the left, like a cylinder.
  canvas.Fill([&](Vec2 p) { return Polygon(p, crown, 4); },
              [indigo](Vec2 p) {
                return Mix(Lighten(indigo, 0.3f), Darken(indigo, 0.25f), Clamp01(std::fabs(p.x + 0.18f) / 0.6f));
              });
  canvas.Fill([](Vec2 p) { return Ellipse(p, {0, 0.64f}, {0.44f, 0.09f}); }, Lighten(indigo, 0.15f));
  const Vec2 band[4] = {{-0.51f, -0.46f}, {0.51f, -0.46f}, {0.49f, -0.2f}, {-0.49f, -0.2f}};
  canvas.Fill([&](Vec2 p) { return Polygon(p, band, 4); },
              [](Vec2 p) { return Mix(Hex(0xF0569E), Hex(0xB0206A), Clamp01(std::fabs(p.x + 0.18f) / 0.6f)); });
  // The front half of the brim lies over the foot of the crown.
  canvas.Fill([brim](Vec2 p) { return std::max(brim(p), p.y + 0.54f); }, Darken(indigo, 0.15f));
  PaintSparkle(canvas, {0.64f, 0.58f}, 0.22f);
  PaintSparkle(canvas, {0.8f, 0.12f}, 0.12f);
  PaintSparkle(canvas, {-0.72f, 0.32f}, 0.14f);
  return canvas.ToSprite("MagicHat");
}

SpritePtr IconPainter::MagicWand() {
  PixelCanvas canvas(128);
  const Vec2 foot{-0.8f, -0.8f}, head{0.38f, 0.38f};
  canvas.Fill([=](Vec2 p) { return Segment(p, foot, head, 0.25f); }, Rgba{0.75f, 0.72f, 0.95f, 0.9f});
  canvas.Fill([=](Vec2 p) { return Segment(p, foot, head, 0.19f); }, Hex(0x1F1F2E));
  // White tips at both ends, as a conjurer's wand has.
  const Vec2 lowerTip = foot + (head - foot) * 0.16f, upperTip = foot + (head - foot) * 0.84f;
  canvas.Fill([=](Vec2 p) { return Segment(p, foot, lowerTip, 0.19f); }, Hex(0xF4F4F8));
  canvas.Fill([=](Vec2 p) { return Segment(p, upperTip, head, 0.19f); }, Hex(0xF4F4F8));
  canvas.Fill([](Vec2 p) { return Segment(p, {-0.52f, -0.45f}, {0.12f, 0.19f}, 0.04f); }, Rgba{1, 1, 1, 0.3f});
  canvas.Fill([](Vec2 p) { return art::Star(p, {0.54f, 0.54f}, 0.44f, 0.19f, 5); }, Hex(0xE08A00));
  canvas.Fill([](Vec2 p) { return art::Star(p, {0.54f, 0.55f}, 0.36f, 0.15f, 5); }, Hex(0xFFD43B));
  PaintSparkle(canvas, {0.0f, 0.72f}, 0.14f);
  PaintSparkle(canvas, {0.8f, -0.02f}, 0.12f);
  return canvas.ToSprite("MagicWand");
}

SpritePtr IconPainter::Bomb() {
  PixelCanvas canvas(128);
  const Vec2 centre{-0.06f, -0.12f};
  canvas.Fill([](Vec2 p) { return Ellipse(p, {-0.06f, -0.86f}, {0.55f, 0.09f}); }, Rgba{0, 0, 0, 0.22f});
  // The fuse first, so the cap covers its root.
  for (int i = 0; i < 6; ++i) {
    auto at = [](float t) {
      const Vec2 a{0.4f, 0.48f}, control{0.52f, 0.82f}, b{0.76f, 0.8f};
      return a * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + b * (t * t);
    };
    const Vec2 from = at(i / 6.0f), to = at((i + 1) / 6.0f);
    canvas.Fill([=](Vec2 p) { return Segment(p, from, to, 0.075f); }, Hex(0xC8A165));
  }
  canvas.Fill([=](Vec2 p) { return Circle(p, centre, 0.68f); },
              [=](Vec2 p) {
                return Mix(Hex(0x5C6178), Hex(0x15161E), Clamp01(Length(p - Vec2{-0.32f, 0.16f}) / 0.95f));
              });
  canvas.Fill([](Vec2 p) { return Ellipse(p, {-0.34f, 0.22f}, {0.17f, 0.1f}); }, Rgba{1, 1, 1, 0.5f});
  auto cap = [](Vec2 p) { return RoundedBox(Rotate(p - Vec2{0.34f, 0.4f}, -45), {0, 0}, {0.17f, 0.13f}, 0.03f); };
  canvas.Fill(cap, Hex(0x7C8296));
  canvas.Fill([cap](Vec2 p) { return Outline(cap(p) + 0.015f, 0.03f); }, Hex(0x2A2C38));
  canvas.Fill([](Vec2 p) { return art::Star(p, {0.78f, 0.8f}, 0.2f, 0.07f, 8); }, Hex(0xFF8A00));
  canvas.Fill([](Vec2 p) { return art::Star(p, {0.78f, 0.8f}, 0.12f, 0.05f, 8); }, Hex(0xFFE066));
  canvas.Fill([](Vec2 p) { return Circle(p, {0.78f, 0.8f}, 0.045f); }, Rgba{1, 1, 1, 1});
  return canvas.ToSprite("Bomb");
}

SpritePtr IconPainter::BombWarning() {
  PixelCanvas canvas(128);
  const Rgba red = Hex(0xE53935);
  auto ring = [](Vec2 p) { return Circle(p, {0, 0}, 0.8f); };
  canvas.Fill(Everywhere(),
              [ring, red](Vec2 p) { return WithAlpha(red, 0.55f * std::exp(-std::fabs(ring(p)) / 0.09f)); });
  canvas.Fill([ring](Vec2 p) { return Outline(ring(p), 0.14f); }, red);
  canvas.Fill([ring](Vec2 p) { return Outline(ring(p), 0.04f); }, Lighten(red, 0.45f));
  return canvas.ToSprite("BombWarning");
}

SpritePtr IconPainter::Particle() {
  PixelCanvas canvas(32);
  canvas.Fill(Everywhere(), [](Vec2 p) {
    const float fade = 1 - Clamp01(Length(p) / 0.95f);
    return Rgba{1, 1, 1, fade * fade};
  });
  return canvas.ToSprite("Particle");
}

SpritePtr IconPainter::PauseIcon() {
  PixelCanvas canvas(128);
  PaintBadge(canvas, Hex(0x2EC4B6));
  for (float x : {-0.22f, 0.22f})
    canvas.Fill([x](Vec2 p) { return RoundedBox(p, {x, 0.02f}, {0.11f, 0.4f}, 0.07f); }, Rgba{1, 1, 1, 1});
  return canvas.ToSprite("PauseIcon");
}

SpritePtr IconPainter::SkinIcon() {
  PixelCanvas canvas(128);
  PaintBadge(canvas, Hex(0x7B61FF));
  const Vec2 places[4] = {{-0.24f, 0.26f}, {0.24f, 0.26f}, {-0.24f, -0.22f}, {0.24f, -0.22f}};
  const int colours[4] = {0, 2, 3, 5};
  for (int i = 0; i < 4; ++i) {
    const Vec2 at = places[i];
    const Rgba colour = SkinPalettes::Colour(0, colours[i]);
    canvas.Fill([at](Vec2 p) { return RoundedBox(p, at, {0.21f, 0.21f}, 0.06f); }, Darken(colour, 0.25f));
    canvas.Fill([at](Vec2 p) { return RoundedBox(p, at + Vec2{0, 0.03f}, {0.19f, 0.18f}, 0.05f); }, colour);
    canvas.Fill(
        [at](Vec2 p) {
          return Segment(p, at + Vec2{-0.1f, 0.1f}, at + Vec2{0.02f, 0.1f}, 0.05f);
        },
        Rgba{1, 1, 1, 0.55f});
  }
  return canvas.ToSprite("SkinIcon");
}

SpritePtr IconPainter::Star() {
  PixelCanvas canvas(128);
  const Vec2 centre{0, -0.04f};
  auto star = [centre](Vec2 p) { return art::Star(p, centre, 0.94f, 0.42f, 5) + 0.03f; };
  canvas.Fill([star](Vec2 p) { return star(p) - 0.05f; }, Hex(0xC77800));
  // Each arm is cut into a lit and a shaded facet along its middle.
  canvas.Fill(star, [centre](Vec2 p) {
    const float degrees = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / 3.14159265f - 90;
    const float offset = degrees - 72 * std::round(degrees / 72);
    const Rgba gold = Mix(Hex(0xFFE066), Hex(0xFFB000), Clamp01((0.8f - p.y) / 1.6f));
    return offset > 0 ? Lighten(gold, 0.25f) : gold;
  });
  return canvas.ToSprite("Star");
}

}  // namespace gridfall::art
