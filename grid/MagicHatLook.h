// How the magic hat answers: it swells and glows while a held piece is over it, and looks spent
// (grey, faded) when no hat is left.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"
#include "platform/SpriteRenderer.h"

namespace gridfall {

class MagicHatLook : public Component {
 public:
  static constexpr float kHoverScale = 1.22f;
  static constexpr float kSpentHoverScale = 1.06f;  // with no hat left it only stirs

  ObjectHandle hatSprite;  // scaled and tinted
  ObjectHandle wand;       // tinted with the hat
  ObjectHandle halo;       // shown while hovered with a hat to use
  float restingScale = 1;
  bool hovered = false;  // set by the controller while a held piece is over the hat

 protected:
  void Update() override;

 private:
  struct Tinted {
    ObjectHandle object;
    Ref<SpriteRenderer> renderer;
  };
  Tinted hatTint_, wandTint_;
};

}  // namespace gridfall
