// Gives a label, image or sprite on its object one colour by day and another by night, so that it
// stays readable on either background; the alpha is left to whatever animates it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class Image;
class SpriteRenderer;
class TextLabel;

class ThemeTint : public Component {
 public:
  Color day = Color::Black();
  Color night = Color::White();

  // The colour for the theme in the player record.
  Color Current() const;

 protected:
  void Start() override;
  // Paints again only when the theme has flipped since the last paint.
  void Update() override;

 private:
  void Apply();
  // Found once at the start step: an object's components stay with it for its whole life.
  TextLabel* label_ = nullptr;
  Image* image_ = nullptr;
  SpriteRenderer* sprite_ = nullptr;
  bool paintedDay_ = false;
};

}  // namespace gridfall
