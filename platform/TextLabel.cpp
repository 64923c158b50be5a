// Text labels: the text over the object's rectangle, its line height turned into scene units.
#include "platform/TextLabel.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void TextLabel::AppendItems(std::vector<DrawItem>& items) const {
  if (text.empty()) return;
  DrawItem& item = items.emplace_back();
  item.type = DrawItem::Type::Text;
  Rectangle::ElementCorners(gameObject(), WorldMatrix(), item.corners);
  item.text = text;
  item.fontSize = fontSize * std::fabs(gameObject().lossyScale().y);
  item.alignment = alignment;
  // The gradient tints the label's own colour, so fading the label fades the gradient with it.
  item.gradient = gradient;
  item.color = gradient ? Multiply(color, gradientTop) : color;
  item.bottomColor = gradient ? Multiply(color, gradientBottom) : color;
}

}  // namespace gridfall
