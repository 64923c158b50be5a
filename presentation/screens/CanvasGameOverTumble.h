// The falling-block game-over screen: the closing sound, the final score counting up, restart and home.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class TextLabel;

class CanvasGameOverTumble : public Component {
 public:
  static constexpr float kShowSeconds = 0.5f;

  Ref<TextLabel> textFinalPoints;

  // Once the screen is shown: the game-over sound and the final score counting up from 0.
  void DidShowPanelMain();
  void HidePanelMain();
  // The game starts afresh; the screen closes.
  void RestartGame();
  // The screen closes and the main menu opens, without saving anything.
  void BackToHome();

 protected:
  void Start() override;
};

}  // namespace gridfall
