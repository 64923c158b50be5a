// Checks the texts of a drawn frame: each inside the screen and its own box, clear of the others,
// and readable against what is drawn behind it.
#pragma once

#include <string>
#include <vector>

#include "platform/DrawList.h"

namespace gridfall {

class TextRenderer;

namespace testing {

class TextGuard {
 public:
  // `cssHeight`: the height of the phone screen the view fills, in CSS pixels, which decides
  // which texts count as large.
  explicit TextGuard(const TextRenderer& font, float cssHeight = 640) : font_(font), cssHeight_(cssHeight) {}

  // One line per fault, naming the text; empty when the frame passes.
  std::vector<std::string> Check(const DrawList& list) const;

  // The contrast ratio of two opaque colours, 1 to 21.
  static double Contrast(Color a, Color b);
  // What the quads before `item` show at `point`, over the background.
  static Color Behind(const DrawList& list, std::size_t item, Vec2 point);
  // The size a text is drawn at on the phone, in CSS pixels, after a long line shrank to its box.
  float CssSize(const DrawList& list, const DrawItem& text) const;
  // How much the quads drawn after `item` hide `point`, 0 to 1.
  static float Coverage(const DrawList& list, std::size_t item, Vec2 point);

  // Large text (bold at 14 pt, 18.66 CSS px, and up: the font is bold) needs 3:1, the rest 4.5:1.
  static constexpr float kLargeBoldCss = 18.66f;

 private:
  const TextRenderer& font_;
  float cssHeight_;
};

}  // namespace testing
}  // namespace gridfall
