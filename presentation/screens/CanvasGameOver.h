// The grid game-over screen: the title (a bomb's own when one ended the game), the final score
// counting up, and a restart control.
#pragma once

#include "grid/GameOverScreen.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class TextLabel;

class CanvasGameOver : public GameOverScreen {
 public:
  static constexpr float kShowSeconds = 0.5f;

  Ref<TextLabel> textTitle;
  Ref<TextLabel> textFinalPoints;

  // Once the screen is shown: the closing sound and the final score counting up from 0.
  void DidShowPanelMain();
  // A fresh game in the same scene; the screen closes.
  void RestartGame();

 protected:
  void Start() override;
};

}  // namespace gridfall
