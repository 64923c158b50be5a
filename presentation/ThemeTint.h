// Gives a label, image or sprite on its object one colour by day and another by night, so that it
// stays readable on either background; the alpha is left to whatever animates it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class ThemeTint : public Component {
 public:
  Color day = Color::Black();
  Color night = Color::White();

  // The colour for the theme in the player record.
  Color Current() const;

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace gridfall
