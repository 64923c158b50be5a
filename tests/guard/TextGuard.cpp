// Lays every text of a frame out with the real font and checks where its letters land and what lies behind them.
#include "tests/guard/TextGuard.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/backends/glfw/QuadVertex.h"
#include "platform/backends/glfw/TextRenderer.h"

namespace gridfall::testing {

namespace {

// An upright rectangle with y pointing up, in the same units as the draw list.
struct Box {
  float left, bottom, right, top;
  // The shared part must be wider and taller than slack. Boxes that are apart give a negative
  // width or height, and boxes that only touch give 0, so neither counts.
  bool Overlaps(const Box& o, float slack) const {
    return std::min(right, o.right) - std::max(left, o.left) > slack &&
           std::min(top, o.top) - std::max(bottom, o.bottom) > slack;
  }
};

// Turns an sRGB channel into linear light, after clamping it to 0..1 so that overbright tints
// count as full.
double Channel(float c) {
  const double v = std::clamp(c, 0.0f, 1.0f);
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored: a translucent colour
// has to be laid over its background first.
double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }

// The result is opaque, which is right only while under is opaque. Behind ensures that by starting
// from a background with alpha 1.
Color Over(Color top, Color under) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 v) { return std::hypot(v.x, v.y); }

// Where a distance `d` into a drawn side of `drawn` units lands in a sprite side of `pixels`, with
// `border` drawn units at each end showing `borderPixels` of the sprite unstretched.
float SpritePixel(float d, float drawn, float border, float borderPixels, float pixels) {
  // With drawn 10, border 2, borderPixels 8 and pixels 32: d = 1 lands on pixel 4, d = 5 on 8 +
  // 3/6 * 16 = 16, and d = 9 on 32 - 1/2 * 8 = 28. Without a border the whole side stretches
  // evenly.
  if (border <= 0 || borderPixels <= 0) return d / drawn * pixels;
  if (d < border) return d / border * borderPixels;
  if (d > drawn - border) return pixels - (drawn - d) / border * borderPixels;
  // A side exactly two borders long has no middle; its one remaining point takes the sprite's
  // centre instead of dividing by zero.
  const float middle = drawn - 2 * border;
  return borderPixels + (middle > 0 ? (d - border) / middle : 0.5f) * (pixels - 2 * borderPixels);
}

// The colour the quad shows at `point`, or alpha 0 off it.
Color QuadAt(const DrawItem& quad, Vec2 point) {
  // The point is measured along the quad's own two sides, so a rotated rectangle works like an
  // upright one.
  const Vec2 across = quad.corners[1] - quad.corners[0];
  const Vec2 up = quad.corners[3] - quad.corners[0];
  const float width = Length(across), height = Length(up);
  if (width <= 0 || height <= 0) return {0, 0, 0, 0};
  const Vec2 offset = point - quad.corners[0];
  const float x = Dot(offset, across) / width, y = Dot(offset, up) / height;
  if (x < 0 || y < 0 || x > width || y > height) return {0, 0, 0, 0};
  Color color = quad.color;
  const Sprite* sprite = quad.sprite;
  if (sprite && sprite->width > 0 && sprite->height > 0 && !sprite->rgba.empty()) {
    const float border = quad.sliceBorder > 0 ? quad.sliceBorder : 0;
    // A point on the far edge maps to the sprite's full width, one past the last pixel, so the
    // result is clamped.
    const int px =
        std::clamp(int(SpritePixel(x, width, border, sprite->sliceBorder, float(sprite->width))), 0, sprite->width - 1);
    const int py = std::clamp(int(SpritePixel(y, height, border, sprite->sliceBorder, float(sprite->height))), 0,
                              sprite->height - 1);
    // Sprite rows are stored from the top while y is measured from the bottom, so the row is
    // flipped. Each pixel takes four bytes.
    const std::uint8_t* p = &sprite->rgba[(std::size_t(sprite->height - 1 - py) * sprite->width + px) * 4];
    color = {color.r * p[0] / 255.0f, color.g * p[1] / 255.0f, color.b * p[2] / 255.0f, color.a * p[3] / 255.0f};
  }
  return color;
}

// Line breaks are written out as \n so that each fault stays on one line.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

}  // namespace

double TextGuard::Contrast(Color a, Color b) {
  // Taking the lighter colour as the numerator makes the order of the arguments irrelevant and
  // keeps the ratio between 1 and 21.
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color TextGuard::Behind(const DrawList& list, std::size_t item, Vec2 point) {
  Color seen = list.background;
  seen.a = 1;
  // Items before this one were drawn beneath it. Quads are laid over each other in that order, and
  // one that misses the point has alpha 0 and changes nothing. Other texts are not counted as
  // background.
  for (std::size_t i = 0; i < item && i < list.items.size(); ++i)
    if (list.items[i].type == DrawItem::Type::Quad) seen = Over(QuadAt(list.items[i], point), seen);
  return seen;
}

float TextGuard::Coverage(const DrawList& list, std::size_t item, Vec2 point) {
  // Holds the share of light that still gets through: two quads of alpha 0.5 leave 0.25, so the
  // coverage is 0.75.
  float clear = 1;
  for (std::size_t i = item + 1; i < list.items.size(); ++i)
    if (list.items[i].type == DrawItem::Type::Quad) clear *= 1 - std::clamp(QuadAt(list.items[i], point).a, 0.0f, 1.0f);
  return 1 - clear;
}

float TextGuard::CssSize(const DrawList& list, const DrawItem& text) const {
  // The size the letters are drawn at, after a long line shrank to its box; a line is 1.164 of the
  // font's em, which is what a CSS size measures.
  float widest = 0;
  std::istringstream lines(text.text);
  for (std::string line; std::getline(lines, line);) widest = std::max(widest, font_.LineWidth(line, text.fontSize));
  const float boxWidth = Length(text.corners[1] - text.corners[0]);
  const float drawn = widest > boxWidth && boxWidth > 0 ? text.fontSize * boxWidth / widest : text.fontSize;
  return list.viewSize.y > 0 ? drawn / 1.164f * cssHeight_ / list.viewSize.y : 0;
}

// The first pass checks each visible text by itself against the screen, its box and its
// background, and keeps its glyph boxes. The second compares the kept texts in pairs, so hidden or
// fading ones cannot be reported as overlapping.
std::vector<std::string> TextGuard::Check(const DrawList& list) const {
  struct Laid {
    std::size_t item;
    std::vector<Box> glyphs;
  };
  std::vector<Laid> texts;
  std::vector<std::string> faults;
  const Box screen{list.viewCenter.x - list.viewSize.x / 2, list.viewCenter.y - list.viewSize.y / 2,
                   list.viewCenter.x + list.viewSize.x / 2, list.viewCenter.y + list.viewSize.y / 2};

  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    // A text on its way in or out (a fading popup) is not what the player reads.
    if (item.type != DrawItem::Type::Text || item.color.a < 0.5f) continue;
    std::vector<QuadVertex> vertices;
    font_.AppendGlyphs(item, vertices);
    // A text that yields no glyphs has nothing to measure, and front() below needs at least one
    // box.
    if (vertices.empty()) continue;
    Laid laid{i, {}};
    // Each glyph comes as four vertices. Taking their extremes gives an upright box even if the
    // text is rotated.
    for (std::size_t v = 0; v + 3 < vertices.size(); v += 4) {
      Box glyph{vertices[v].x, vertices[v].y, vertices[v].x, vertices[v].y};
      for (std::size_t k = v; k < v + 4; ++k) {
        glyph.left = std::min(glyph.left, vertices[k].x);
        glyph.right = std::max(glyph.right, vertices[k].x);
        glyph.bottom = std::min(glyph.bottom, vertices[k].y);
        glyph.top = std::max(glyph.top, vertices[k].y);
      }
      laid.glyphs.push_back(glyph);
    }
    // A text under a screen's dim or card is not on show: the screen over it is what is read.
    bool covered = true;
    // One glyph whose centre is less than half covered is enough to keep the text in the check, so
    // a partly hidden label is still judged.
    for (const Box& g : laid.glyphs)
      if (Coverage(list, i, {(g.left + g.right) / 2, (g.bottom + g.top) / 2}) < 0.5f) covered = false;
    if (covered) continue;
    const std::string name = Quoted(item.text);
    // Letters may stick out by a fiftieth of the font size before it counts as a fault.
    const float slack = item.fontSize * 0.02f;

    Box ink = laid.glyphs.front();
    for (const Box& g : laid.glyphs)
      ink = {std::min(ink.left, g.left), std::min(ink.bottom, g.bottom), std::max(ink.right, g.right),
             std::max(ink.top, g.top)};
    if (ink.left < screen.left - slack || ink.right > screen.right + slack || ink.bottom < screen.bottom - slack ||
        ink.top > screen.top + slack)
      faults.push_back(name + " runs off the screen");
    Box own{item.corners[0].x, item.corners[0].y, item.corners[0].x, item.corners[0].y};
    for (const Vec2& corner : item.corners)
      own = {std::min(own.left, corner.x), std::min(own.bottom, corner.y), std::max(own.right, corner.x),
             std::max(own.top, corner.y)};
    if (ink.left < own.left - slack || ink.right > own.right + slack || ink.bottom < own.bottom - slack ||
        ink.top > own.top + slack)
      faults.push_back(name + " spills out of its box");

    const float css = CssSize(list, item);
    const double needed = css >= kLargeBoldCss ? 3.0 : 4.5;
    // Starts at the highest possible ratio and keeps the lowest one found at any glyph's centre,
    // so a single letter over a bad patch fails the whole text.
    double worst = 21;
    for (const Box& g : laid.glyphs) {
      const Vec2 centre{(g.left + g.right) / 2, (g.bottom + g.top) / 2};
      const Color behind = Behind(list, i, centre);
      worst = std::min(worst, Contrast(Over(item.color, behind), behind));
      // A gradient text has to be readable in its bottom colour too.
      if (item.gradient) worst = std::min(worst, Contrast(Over(item.bottomColor, behind), behind));
    }
    if (worst < needed) {
      std::ostringstream fault;
      fault.precision(2);
      fault << std::fixed << name << " measures " << worst << ":1 at " << css << " CSS px (needs " << needed << ":1)";
      faults.push_back(fault.str());
    }
    texts.push_back(std::move(laid));
  }

  for (std::size_t a = 0; a < texts.size(); ++a)
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      // The slack follows the smaller font: with both at 0.25, glyphs must share more than 0.0125
      // in both directions.
      const float slack = std::min(list.items[texts[a].item].fontSize, list.items[texts[b].item].fontSize) * 0.05f;
      bool overlap = false;
      // Glyphs are compared rather than whole boxes, so texts whose boxes cross but whose letters
      // stay apart pass. The first hit ends the search, giving one fault per pair.
      for (const Box& ga : texts[a].glyphs) {
        for (const Box& gb : texts[b].glyphs)
          if (ga.Overlaps(gb, slack)) {
            overlap = true;
            break;
          }
        if (overlap) break;
      }
      if (overlap)
        faults.push_back(Quoted(list.items[texts[a].item].text) + " overlaps " +
                         Quoted(list.items[texts[b].item].text));
    }
  return faults;
}

}  // namespace gridfall::testing
