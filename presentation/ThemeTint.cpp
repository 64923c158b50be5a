// Paints the theme's colour at the start step and again whenever the theme flips.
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

void ThemeTint::Start() {
  label_ = gameObject().GetComponent<TextLabel>();
  image_ = gameObject().GetComponent<Image>();
  sprite_ = gameObject().GetComponent<SpriteRenderer>();
  Apply();
}

// The theme flips from a button, a key or a loaded record, all of which change the one flag in the
// player record; reading that flag is all a frame costs.
void ThemeTint::Update() {
  if (GameData::getSharedGamedata().isDayMode != paintedDay_) Apply();
}

void ThemeTint::Apply() {
  paintedDay_ = GameData::getSharedGamedata().isDayMode;
  const Color colour = Current();
  if (label_) SetColour(label_->color, colour);
  if (image_) SetColour(image_->color, colour);
  if (sprite_) SetColour(sprite_->color, colour);
}

}  // namespace gridfall
