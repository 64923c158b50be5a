// A text label drawn in its object's rectangle, with an optional two-colour vertical gradient.
#pragma once

#include <string>

#include "platform/Drawable.h"

namespace gridfall {

class TextLabel : public Drawable {
 public:
  TextLabel() { sortingLayer = "UI"; }
  std::string text;
  Color color = Color::White();
  float fontSize = 60;  // line height in the object's local units (canvas units under a canvas)
  TextAlignment alignment = TextAlignment::Center;
  bool gradient = false;
  Color gradientTop = Color::White();
  Color gradientBottom = Color::White();

  void AppendItems(std::vector<DrawItem>& items) const override;
};

}  // namespace gridfall
