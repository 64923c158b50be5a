// Applies the theme's colour each frame: the theme can flip at any moment, and a check is cheaper than a subscription.
#include "presentation/ThemeTint.h"

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "records/GameData.h"

namespace gridfall {

namespace {

void SetColour(Color& colour, Color theme) {
  colour.r = theme.r;
  colour.g = theme.g;
  colour.b = theme.b;
}

}  // namespace

Color ThemeTint::Current() const { return GameData::getSharedGamedata().isDayMode ? day : night; }

void ThemeTint::Apply() {
  const Color colour = Current();
  if (auto* label = gameObject().GetComponent<TextLabel>()) SetColour(label->color, colour);
  if (auto* image = gameObject().GetComponent<Image>()) SetColour(image->color, colour);
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) SetColour(sprite->color, colour);
}

}  // namespace gridfall
