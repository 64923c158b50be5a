// The menu and screen icons, each a round badge with a white figure, one scene unit across.
#include "art/MenuIcons.h"

#include <cmath>

#include "art/PixelCanvas.h"

namespace gridfall::art {

namespace {

// Paints each icon back to front on a canvas of its own, then turns the canvas into a named
// sprite. A fill takes a distance, negative inside the shape, and either one colour or a function
// giving the colour at a point. Later fills cover earlier ones, so the badge has to come before
// its figure. Within one fill, min joins shapes and max keeps only their overlap. The sound and
// music pairs share their figures, and the off versions add a grey badge and a slash.
constexpr Rgba kFigure{1, 1, 1, 1};

// Turns anticlockwise, with y up: {0, 1} turned by 90 degrees becomes {-1, 0}.
Vec2 Turn(Vec2 v, float degrees) {
  const float a = degrees * 3.14159265f / 180;
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

void Badge(PixelCanvas& canvas, Rgba colour) {
  // This darker disc sits 0.06 lower than the face, so it shows mostly as a shade underneath: it
  // reaches down to -0.96, the face only to -0.88.
  canvas.Fill([](Vec2 p) { return Circle(p, {0, -0.04f}, 0.92f); }, Darken(colour, 0.3f));
  canvas.Fill(
      [](Vec2 p) {
        return Circle(p, {0, 0.02f}, 0.9f);
      },
      [colour](Vec2 p) { return Mix(Lighten(colour, 0.18f), colour, Clamp01((0.9f - p.y) / 1.8f)); });
}

// A slash across the figure: the switch is off.
void Slash(PixelCanvas& canvas, Rgba colour) {
  // The wide stroke in a dark colour goes first and leaves an edge on both sides of the white one,
  // which would otherwise melt into the white figure.
  canvas.Fill([](Vec2 p) { return Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.2f); }, colour);
  canvas.Fill([](Vec2 p) { return Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.1f); }, kFigure);
}

void Speaker(PixelCanvas& canvas) {
  // One outline holds both the box and the cone; the corners run round it in order, and the lower
  // three mirror the upper three.
  const Vec2 body[6] = {{-0.5f, 0.16f},  {-0.26f, 0.16f},  {0.04f, 0.42f},
                        {0.04f, -0.42f}, {-0.26f, -0.16f}, {-0.5f, -0.16f}};
  canvas.Fill([body](Vec2 p) { return Polygon(p, body, 6); }, kFigure);
}

void Waves(PixelCanvas& canvas) {
  for (float radius : {0.22f, 0.4f})
    canvas.Fill(
        [radius](Vec2 p) {
          const float ring = Outline(Circle(p, {0.04f, 0}, radius), 0.08f);
          // Left of x = 0.12 the distance is raised above zero, which cuts the rings down to arcs
          // on the speaker's right. At x = 0 it is at least 0.12, so nothing is painted there.
          return p.x < 0.12f ? std::max(ring, 0.12f - p.x) : ring;
        },
        kFigure);
}

void Note(PixelCanvas& canvas) {
  canvas.Fill([](Vec2 p) { return Circle(p, {-0.3f, -0.3f}, 0.16f); }, kFigure);
  canvas.Fill([](Vec2 p) { return Circle(p, {0.26f, -0.2f}, 0.16f); }, kFigure);
  // The stem stands just inside the right edge of its head, which lies at -0.3 + 0.16 = -0.14, so
  // the two join without a gap.
  canvas.Fill([](Vec2 p) { return Segment(p, {-0.16f, -0.3f}, {-0.16f, 0.42f}, 0.08f); }, kFigure);
  canvas.Fill([](Vec2 p) { return Segment(p, {0.4f, -0.2f}, {0.4f, 0.52f}, 0.08f); }, kFigure);
  // The beam ends on the same points as the two stems, so it has to move with them.
  canvas.Fill([](Vec2 p) { return Segment(p, {-0.16f, 0.42f}, {0.4f, 0.52f}, 0.14f); }, kFigure);
}

// Passes no slice size, so a sprite that needs one calls ToSprite itself, as ChosenPanel does.
SpritePtr Finish(PixelCanvas& canvas, const char* name) { return canvas.ToSprite(name); }

}  // namespace

SpritePtr MenuIcons::Play() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0x43A047));
  // The corners' mean x is close to 0, so the triangle looks centred although it reaches further
  // right than left.
  const Vec2 corners[3] = {{-0.24f, 0.42f}, {0.46f, 0}, {-0.24f, -0.42f}};
  canvas.Fill([corners](Vec2 p) { return Polygon(p, corners, 3) - 0.04f; }, kFigure);
  return Finish(canvas, "Play");
}

SpritePtr MenuIcons::Trophy() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0xF9A825));
  // The constants cancel out and leave -p.y, so the circle is cut flat at y = 0 and loses its
  // lowest 0.12.
  canvas.Fill([](Vec2 p) { return std::max(Circle(p, {0, 0.22f}, 0.34f), -0.02f - p.y + 0.24f - 0.22f); }, kFigure);
  // The box shares the circle's half width and its top at 0.56, which squares off the upper part
  // of the cup.
  canvas.Fill([](Vec2 p) { return RoundedBox(p, {0, 0.42f}, {0.34f, 0.14f}, 0.02f); }, kFigure);
  // The handles are centred on the cup's sides at x = -0.34 and 0.34, so their inner halves merge
  // into the white and only the outer halves show.
  canvas.Fill([](Vec2 p) { return Outline(Circle(p, {-0.34f, 0.3f}, 0.14f), 0.07f); }, kFigure);
  canvas.Fill([](Vec2 p) { return Outline(Circle(p, {0.34f, 0.3f}, 0.14f), 0.07f); }, kFigure);
  canvas.Fill([](Vec2 p) { return RoundedBox(p, {0, -0.2f}, {0.07f, 0.16f}, 0.02f); }, kFigure);
  canvas.Fill([](Vec2 p) { return RoundedBox(p, {0, -0.44f}, {0.28f, 0.08f}, 0.03f); }, kFigure);
  return Finish(canvas, "Trophy");
}

SpritePtr MenuIcons::Rate() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0xE53958));
  canvas.Fill([](Vec2 p) { return art::Star(p, {0, -0.02f}, 0.56f, 0.24f, 5) - 0.02f; }, kFigure);
  return Finish(canvas, "Rate");
}

SpritePtr MenuIcons::DayNight() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0x3949AB));
  // A sun on the left half, a crescent moon on the right.
  canvas.Fill([](Vec2 p) { return Circle(p, {-0.28f, 0.12f}, 0.2f); }, Hex(0xFFD54F));
  for (int i = 0; i < 8; ++i) {
    // Eight steps of 45 degrees make a full turn. The rays start 0.28 from the sun's centre, clear
    // of its 0.2 disc.
    const Vec2 d = Turn({0, 1}, 45.0f * i);
    canvas.Fill(
        [d](Vec2 p) {
          return Segment(p, Vec2{-0.28f, 0.12f} + d * 0.28f, Vec2{-0.28f, 0.12f} + d * 0.38f, 0.06f);
        },
        Hex(0xFFD54F));
  }
  canvas.Fill(
      [](Vec2 p) {
        // Negating the second circle swaps its inside and outside, so max keeps the part of the
        // first circle that lies outside the second: a crescent open to the upper right.
        return std::max(Circle(p, {0.3f, -0.18f}, 0.3f), -Circle(p, {0.44f, -0.06f}, 0.26f));
      },
      kFigure);
  return Finish(canvas, "DayNight");
}

SpritePtr MenuIcons::SoundOn() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0x1E88E5));
  Speaker(canvas);
  Waves(canvas);
  return Finish(canvas, "SoundOn");
}

SpritePtr MenuIcons::SoundOff() {
  PixelCanvas canvas(128);
  const Rgba grey = Hex(0x78809A);
  Badge(canvas, grey);
  Speaker(canvas);
  Slash(canvas, Darken(grey, 0.3f));
  return Finish(canvas, "SoundOff");
}

SpritePtr MenuIcons::MusicOn() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0x8E24AA));
  Note(canvas);
  return Finish(canvas, "MusicOn");
}

SpritePtr MenuIcons::MusicOff() {
  PixelCanvas canvas(128);
  const Rgba grey = Hex(0x78809A);
  Badge(canvas, grey);
  Note(canvas);
  Slash(canvas, Darken(grey, 0.3f));
  return Finish(canvas, "MusicOff");
}

SpritePtr MenuIcons::Home() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0x00897B));
  const Vec2 roof[3] = {{-0.52f, 0.02f}, {0, 0.5f}, {0.52f, 0.02f}};
  canvas.Fill([roof](Vec2 p) { return Polygon(p, roof, 3); }, kFigure);
  canvas.Fill(
      [](Vec2 p) {
        // The negated box cuts the door out of the wall. It reaches down to -0.5, past the wall's
        // foot at -0.48, so no sill is left.
        return std::max(RoundedBox(p, {0, -0.22f}, {0.34f, 0.26f}, 0.03f),
                        -RoundedBox(p, {0, -0.3f}, {0.09f, 0.2f}, 0.02f));
      },
      kFigure);
  return Finish(canvas, "Home");
}

SpritePtr MenuIcons::Restart() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0xFB8C00));
  canvas.Fill(
      [](Vec2 p) {
        const float ring = Outline(Circle(p, {0, 0}, 0.36f), 0.13f);
        // From about 42 to 90 degrees the distance is held at 0.01 or more, just outside the
        // shape; elsewhere the ring is unchanged.
        return (p.x > 0 && p.y > 0 && p.y > p.x * 0.9f) ? std::max(ring, 0.01f) : ring;  // an opening at the top
      },
      kFigure);
  // The head's base is centred on y = 0.36, the ring's radius, so it sits on the ring's top end
  // and points clockwise into the opening.
  const Vec2 head[3] = {{0.04f, 0.56f}, {0.04f, 0.16f}, {0.34f, 0.36f}};
  canvas.Fill([head](Vec2 p) { return Polygon(p, head, 3); }, kFigure);
  return Finish(canvas, "Restart");
}

SpritePtr MenuIcons::Close() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0xD84343));
  canvas.Fill(
      [](Vec2 p) {
        return std::min(Segment(p, {-0.32f, 0.32f}, {0.32f, -0.32f}, 0.16f),
                        Segment(p, {-0.32f, -0.32f}, {0.32f, 0.32f}, 0.16f));
      },
      kFigure);
  return Finish(canvas, "Close");
}

SpritePtr MenuIcons::Back() {
  PixelCanvas canvas(128);
  Badge(canvas, Hex(0x546E7A));
  canvas.Fill(
      [](Vec2 p) {
        // The three strokes share the end {-0.36, 0}, which forms the arrow's tip.
        return std::min(
            std::min(Segment(p, {-0.36f, 0}, {0.4f, 0}, 0.15f), Segment(p, {-0.36f, 0}, {-0.06f, 0.3f}, 0.15f)),
            Segment(p, {-0.36f, 0}, {-0.06f, -0.3f}, 0.15f));
      },
      kFigure);
  return Finish(canvas, "Back");
}

SpritePtr MenuIcons::Halo() {
  PixelCanvas canvas(256);
  canvas.Fill([](Vec2 p) { return Length(p) - 0.98f; },
              [](Vec2 p) {
                const float angle = std::atan2(p.y, p.x);
                // Twelve rays, brightest at 0, 30, 60 degrees and so on, and dark halfway between.
                // The factor must stay whole, or a seam appears on the left where atan2 jumps from
                // pi to -pi.
                const float ray = 0.5f + 0.5f * std::cos(angle * 12);
                const float fade = 1 - Clamp01(Length(p) / 0.98f);
                // Opacity falls with distance from the middle: on a ray's centre line it is 0.275
                // at radius 0.49 and 0 at the rim.
                return Rgba{1, 0.86f, 0.45f, 0.55f * ray * fade};
              });
  return Finish(canvas, "Halo");
}

SpritePtr MenuIcons::Crown() {
  PixelCanvas canvas(128);
  const Vec2 corners[7] = {{-0.8f, -0.4f}, {-0.9f, 0.4f}, {-0.42f, 0.02f}, {0, 0.6f},
                           {0.42f, 0.02f}, {0.9f, 0.4f},  {0.8f, -0.4f}};
  // The same outline grown by 0.05 in a darker gold, painted first so that it remains as a rim.
  canvas.Fill([corners](Vec2 p) { return Polygon(p, corners, 7) - 0.05f; }, Hex(0xC77800));
  canvas.Fill([corners](Vec2 p) { return Polygon(p, corners, 7); },
              [](Vec2 p) { return Mix(Hex(0xFFE066), Hex(0xFFB000), Clamp01((0.6f - p.y) / 1.0f)); });
  // A ball sits 0.02 above each of the three tips; the middle tip is the higher one, at 0.6
  // instead of 0.4.
  for (float x : {-0.9f, 0.0f, 0.9f})
    canvas.Fill([x](Vec2 p) { return Circle(p, {x, x == 0 ? 0.62f : 0.42f}, 0.1f); }, Hex(0xFFF3B0));
  return Finish(canvas, "Crown");
}

SpritePtr MenuIcons::Ring() {
  PixelCanvas canvas(128);
  canvas.Fill([](Vec2 p) { return Outline(RoundedBox(p, {0, 0}, {0.9f, 0.9f}, 0.22f), 0.1f); }, Hex(0xFFD43B));
  return Finish(canvas, "Ring");
}

SpritePtr MenuIcons::ChosenPanel() {
  PixelCanvas canvas(128);
  // The plain panel's shape and slice, so the item keeps its round corners when it is chosen.
  auto panel = [](Vec2 p) { return RoundedBox(p, {0, 0}, {0.97f, 0.97f}, 0.5f); };
  canvas.Fill(panel, Hex(0xFFD43B));
  // Adding 0.12 shrinks the shape, so the face ends at 0.85 where the gold ends at 0.97, and the
  // difference is the rim.
  canvas.Fill([panel](Vec2 p) { return panel(p) + 0.12f; },
              [](Vec2 p) {
                return Mix(Rgba{1, 1, 1, 1}, Rgba{0.93f, 0.93f, 0.95f, 1}, Clamp01((0.4f - p.y) / 1.4f));
              });
  return canvas.ToSprite("ChosenPanel", 40);
}

}  // namespace gridfall::art
