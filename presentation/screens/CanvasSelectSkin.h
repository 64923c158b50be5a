// The skin choice: six skin buttons, a pulsing highlight on the chosen one, and back.
#pragma once

#include <vector>

#include "platform/ObjectHandle.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class Image;

class CanvasSelectSkin : public CanvasGame {
 public:
  static constexpr float kPulseSeconds = 1.0f;
  static constexpr float kDimmestAlpha = 80 / 255.0f;

  std::vector<ObjectHandle> buttons;  // the button at position i selects skin i
  Ref<Image> imageLight;              // sits on the selected button

  // Moves the highlight to the button of `index` and selects that skin at once.
  void ButtonSelect(int index);
  void SetAlphaLight(Color color);
  // Removes the screen at once, without the hide animation.
  void ButtonBack();
  void Back() override { ButtonBack(); }

 protected:
  void Start() override;
};

}  // namespace gridfall
