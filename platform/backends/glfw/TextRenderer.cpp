// Text as textured quads: a glyph atlas baked from a TrueType font, and the layout of a label's lines.
#include "platform/backends/glfw/TextRenderer.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Host.h"

namespace gridfall {

namespace {

// Bakes a range of a font's characters into an atlas once, then turns labels into textured quads
// from the stored tables. Load packs the glyphs, records their metrics and kerning, adds a
// fallback box and builds the smaller mipmap levels; loaded_ is set from its result, and without
// it measuring gives 0 and drawing adds nothing. AppendGlyphs splits a label into lines, decodes
// and measures them, lays them out in the box's own axes and then moves the vertices into the
// scene.
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 4;  // keeps neighbours apart in the smaller mipmap levels
constexpr char32_t kReplacement = 0xFFFD;

float Length(Vec2 v) { return std::hypot(v.x, v.y); }

std::vector<std::string> SplitLines(const std::string& text) {
  // Starts with one line, so empty text still yields one, and "a\n" yields two with the second
  // empty.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r')
      lines.back().push_back(c);
  }
  return lines;
}

// The number of continuation bytes after a lead byte, or -1 for a byte that cannot lead.
int ContinuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

}  // namespace

// Malformed input never fails; it yields replacement characters. For a good pair such as C3 A9,
// the lead gives 3 and the next byte adds 0x29 below it, making 0xE9.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string codePoints;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = ContinuationCount(lead);
    // The second test catches a sequence cut off by the end of the text, before the loop below
    // would read past it. E2 82 alone becomes two replacements.
    if (extra < 0 || i + extra >= text.size()) {
      codePoints.push_back(kReplacement);
      ++i;
      continue;
    }
    // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t codePoint = extra == 0 ? lead : (lead & (0x3F >> extra));
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (!valid) {
      codePoints.push_back(kReplacement);
      // Steps over the lead only, so a good character after it survives: C3 followed by 'A' gives
      // a replacement and then 'A'.
      ++i;
      continue;
    }
    codePoints.push_back(codePoint);
    i += extra + 1;
  }
  return codePoints;
}

TextRenderer::TextRenderer() {
  const std::vector<std::uint8_t> font = Host::FontBytes(problem_);
  // On empty bytes Load is skipped, which keeps the reason FontBytes put in problem_.
  if (!font.empty()) loaded_ = Load(font);
}

TextRenderer::TextRenderer(const std::vector<std::uint8_t>& font) { loaded_ = Load(font); }

// stb_truetype reads the font through the caller's bytes, so they must last for this call. What
// drawing needs later is copied into members, and the font can be freed afterwards.
bool TextRenderer::Load(const std::vector<std::uint8_t>& font) {
  stbtt_fontinfo info;
  const int offset = font.empty() ? -1 : stbtt_GetFontOffsetForIndex(font.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) {
    problem_ = "the font is not a TrueType font: texts will not be drawn";
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kPixelHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = ascent * scale;

  std::vector<unsigned char> coverage(kAtlasSize * kAtlasSize, 0);
  stbtt_packedchar packed[kGlyphCount];
  stbtt_pack_context context;
  bool packedAll = stbtt_PackBegin(&context, coverage.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr);
  if (packedAll) {
    packedAll = stbtt_PackFontRange(&context, font.data(), 0, kPixelHeight, kFirst, kGlyphCount, packed);
    stbtt_PackEnd(&context);
  }
  if (!packedAll) {
    problem_ = "the font does not fit the glyph atlas: texts will not be drawn";
    return false;
  }
  atlasWidth_ = atlasHeight_ = kAtlasSize;
  int usedRows = 0;
  for (const stbtt_packedchar& p : packed) {
    // Offsets stay in pixels at kPixelHeight, relative to the pen on the baseline with y growing
    // downward. Atlas positions become fractions, so pixel 512 of 1024 is 0.5.
    glyphs_.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 / float(kAtlasSize), p.y0 / float(kAtlasSize),
                       p.x1 / float(kAtlasSize), p.y1 / float(kAtlasSize), p.xadvance});
    usedRows = std::max<int>(usedRows, p.y1);
  }
  // One row per left character, so Kerning can look a pair up without the font.
  kerning_.resize(kGlyphCount * kGlyphCount);
  for (int left = 0; left < kGlyphCount; ++left)
    for (int right = 0; right < kGlyphCount; ++right)
      kerning_[left * kGlyphCount + right] =
          stbtt_GetCodepointKernAdvance(&info, kFirst + left, kFirst + right) * scale;

  // Two bytes per texel: a constant 255, then the coverage. The box and the smaller levels depend
  // on this layout.
  atlas_.assign(coverage.size() * 2, 255);
  for (std::size_t i = 0; i < coverage.size(); ++i) atlas_[i * 2 + 1] = coverage[i];
  // The box follows the glyphs, because it must be the last entry, and precedes the smaller
  // levels, so that they contain it too.
  AddFallbackBox(usedRows + kPadding);
  MakeSmallerLevels();
  return true;
}

// A box filter, which is what the driver's glGenerateMipmap does too, but that is slow on software
// renderers and would run on the window's thread.
void TextRenderer::MakeSmallerLevels() {
  const std::vector<std::uint8_t>* level = &atlas_;
  // Each pass halves both sides down to 1, so 1024 gives ten levels below the full atlas.
  for (int width = atlasWidth_, height = atlasHeight_; width > 1 || height > 1;) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> smaller(static_cast<std::size_t>(w) * h * 2, 0);
    for (int y = 0; y < h; ++y) {
      // The min keeps the second row inside the level when the height is already 1.
      const int y0 = 2 * y, y1 = std::min(2 * y + 1, height - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = 2 * x, x1 = std::min(2 * x + 1, width - 1);
        for (int c = 0; c < 2; ++c) {
          const auto at = [&](int px, int py) { return (*level)[(static_cast<std::size_t>(py) * width + px) * 2 + c]; };
          const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          // Adding 2 rounds to nearest: 255, 255, 0, 0 sum to 510 and give 128, not 127.
          smaller[(static_cast<std::size_t>(y) * w + x) * 2 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    levels_.push_back(std::move(smaller));
    // Pointed at the new level after the push, since growing levels_ may move its elements.
    level = &levels_.back();
    width = w;
    height = h;
  }
}

// Characters the atlas lacks draw as an outlined box, so a missing glyph is visible, not silent.
void TextRenderer::AddFallbackBox(int top) {
  const int width = static_cast<int>(kPixelHeight * 0.5f);
  const int height = static_cast<int>(kPixelHeight * 0.7f);
  const int stroke = static_cast<int>(kPixelHeight / 12);
  const int left = kPadding;
  Glyph box = glyphs_['?' - kFirst];  // when the atlas has no room left, the question mark stands in
  if (top + height + kPadding <= atlasHeight_) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool edge = x < stroke || y < stroke || x >= width - stroke || y >= height - stroke;
        atlas_[((top + y) * atlasWidth_ + left + x) * 2 + 1] = edge ? 255 : 0;
      }
    const float side = kPixelHeight * 0.08f;
    // A negative top and a zero bottom stand the box on the baseline. The advance includes the
    // side gap twice, once on each side.
    box = {side,
           -float(height),
           side + width,
           0,
           left / float(atlasWidth_),
           top / float(atlasHeight_),
           (left + width) / float(atlasWidth_),
           (top + height) / float(atlasHeight_),
           width + 2 * side};
  }
  glyphs_.push_back(box);
}

const TextRenderer::Glyph& TextRenderer::GlyphFor(char32_t codePoint) const {
  if (codePoint == '\t') codePoint = ' ';
  if (codePoint >= kFirst && codePoint <= kLast) return glyphs_[codePoint - kFirst];
  // The last entry is the box that AddFallbackBox appended.
  return glyphs_.back();
}

float TextRenderer::Kerning(char32_t left, char32_t right) const {
  const auto inRange = [](char32_t c) { return c >= kFirst && c <= kLast; };
  if (!inRange(left) || !inRange(right)) return 0;
  return kerning_[(left - kFirst) * kGlyphCount + (right - kFirst)];
}

// Sums at the baked size and scales at the end, so the width is proportional to fontSize.
// AppendGlyphs relies on that when it shrinks a text by a plain ratio.
float TextRenderer::LineWidth(const std::string& line, float fontSize) const {
  if (!loaded_) return 0;
  float pixels = 0;
  char32_t previous = 0;
  for (char32_t c : DecodeUtf8(line)) {
    pixels += Kerning(previous, c) + GlyphFor(c).advance;
    previous = c;
  }
  return pixels * fontSize / kPixelHeight;
}

void TextRenderer::AppendGlyphs(const DrawItem& text, std::vector<QuadVertex>& vertices) const {
  if (!loaded_ || text.fontSize <= 0 || text.text.empty()) return;
  const std::vector<std::string> lines = SplitLines(text.text);
  const float boxWidth = Length(text.corners[1] - text.corners[0]);
  const float boxHeight = Length(text.corners[3] - text.corners[0]);
  // A line wider than its box shrinks the whole text until it fits: a label never spills over.
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, LineWidth(line, text.fontSize));
  const float fontSize = widest > boxWidth && boxWidth > 0 ? text.fontSize * boxWidth / widest : text.fontSize;
  const float scale = fontSize / kPixelHeight;
  // Centres the block vertically with lines fontSize apart: two lines of 20 in a box of 100 start
  // at 70 and end at 30.
  const float blockTop = (boxHeight + lines.size() * fontSize) / 2;

  // Laid out first in the box's own axes (across from its left edge, up from its bottom edge).
  const std::size_t first = vertices.size();
  float lowest = std::numeric_limits<float>::max();
  float highest = std::numeric_limits<float>::lowest();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const float width = LineWidth(lines[row], fontSize);
    float pen = text.alignment == TextAlignment::Left    ? 0
                : text.alignment == TextAlignment::Right ? boxWidth - width
                                                         : (boxWidth - width) / 2;
    const float baseline = blockTop - row * fontSize - ascent_ * scale;
    char32_t previous = 0;
    for (char32_t c : DecodeUtf8(lines[row])) {
      // Kerning and advance must add up as in LineWidth, or centred and right-aligned lines would
      // miss their place.
      pen += Kerning(previous, c) * scale;
      previous = c;
      const Glyph& g = GlyphFor(c);
      // A glyph without an area, such as a space, adds no quad but still moves the pen below.
      if (g.right > g.left && g.bottom > g.top) {
        const float x0 = pen + g.left * scale, x1 = pen + g.right * scale;
        // Glyph offsets grow downward and the box axis upward, hence the subtraction; the lower
        // edge y0 pairs with t1.
        const float y0 = baseline - g.bottom * scale, y1 = baseline - g.top * scale;
        vertices.push_back({x0, y0, g.s0, g.t1});
        vertices.push_back({x1, y0, g.s1, g.t1});
        vertices.push_back({x1, y1, g.s1, g.t0});
        vertices.push_back({x0, y1, g.s0, g.t0});
        lowest = std::min(lowest, y0);
        highest = std::max(highest, y1);
      }
      pen += g.advance * scale;
    }
  }

  // Then coloured (the gradient runs from the top of the highest glyph to the bottom of the lowest)
  // and carried into the scene along the box's edges, so turned and mirrored labels follow their box.
  const Vec2 origin = text.corners[0];
  const Vec2 across = boxWidth > 0 ? (text.corners[1] - text.corners[0]) * (1 / boxWidth) : Vec2{1, 0};
  // Without a height, up is across turned a quarter: (1, 0) gives (0, 1).
  const Vec2 up = boxHeight > 0 ? (text.corners[3] - text.corners[0]) * (1 / boxHeight) : Vec2{-across.y, across.x};
  const float span = highest - lowest;
  // Starts at first, so vertices the caller already had stay untouched.
  for (std::size_t i = first; i < vertices.size(); ++i) {
    QuadVertex& vertex = vertices[i];
    // Taken before the position is overwritten, while y is still in box axes: 0 at the lowest
    // glyph edge, 1 at the highest.
    const float t = span > 0 ? (vertex.y - lowest) / span : 1;
    const Color color = text.gradient ? Lerp(text.bottomColor, text.color, t) : text.color;
    const Vec2 scene = origin + across * vertex.x + up * vertex.y;
    vertex.x = scene.x;
    vertex.y = scene.y;
    vertex.r = color.r;
    vertex.g = color.g;
    vertex.b = color.b;
    vertex.a = color.a;
  }
}

}  // namespace gridfall
