// Text as textured quads: a glyph atlas baked from a TrueType font, and the layout of a label's lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/backends/glfw/QuadVertex.h"

namespace gridfall {

class TextRenderer {
 public:
  // Bakes the host's font. A missing or unreadable font leaves the renderer unloaded: texts then
  // draw nothing, and the game still runs.
  TextRenderer();
  // Bakes the font in these TrueType bytes.
  explicit TextRenderer(const std::vector<std::uint8_t>& font);

  bool loaded() const { return loaded_; }
  const std::string& problem() const { return problem_; }  // why the font did not load

  // Luminance-alpha pairs, top row first: white, with the glyph coverage in alpha. Half the bytes of
  // RGBA to upload, and drawn the same.
  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<std::uint8_t>& atlasPixels() const { return atlas_; }
  // The atlas's smaller levels, each pixel the mean of the four below it, down to 1 × 1: made with
  // the bake (off the window's thread), so the first frame only uploads them.
  const std::vector<std::vector<std::uint8_t>>& atlasLevels() const { return levels_; }

  // Four vertices per visible glyph (bottom-left, bottom-right, top-right, top-left, in scene units),
  // for a text item laid out in the box of its corners: lines split at '\n', each `fontSize` high,
  // the block centred vertically and each line aligned left, centred or right.
  void AppendGlyphs(const DrawItem& text, std::vector<QuadVertex>& vertices) const;
  // The advance of a line of text at a line height, in scene units.
  float LineWidth(const std::string& line, float fontSize) const;

 private:
  struct Glyph {
    float left = 0, top = 0, right = 0, bottom = 0;  // pixels from the pen, y down
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;            // atlas coordinates
    float advance = 0;                               // pixels
  };
  static constexpr int kFirst = 32;  // space
  static constexpr int kLast = 126;  // tilde
  static constexpr int kGlyphCount = kLast - kFirst + 1;
  static constexpr float kPixelHeight = 96;  // baked large: the atlas is mipmapped for small text

  bool Load(const std::vector<std::uint8_t>& font);
  void AddFallbackBox(int top);
  void MakeSmallerLevels();
  const Glyph& GlyphFor(char32_t codePoint) const;
  float Kerning(char32_t left, char32_t right) const;  // pixels

  bool loaded_ = false;
  std::string problem_;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::vector<std::uint8_t> atlas_;
  std::vector<std::vector<std::uint8_t>> levels_;
  std::vector<Glyph> glyphs_;   // kFirst..kLast, then the box for everything else
  std::vector<float> kerning_;  // kGlyphCount × kGlyphCount, pixels
  float ascent_ = 0;            // pixels above the baseline
};

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace gridfall
