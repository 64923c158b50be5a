// The pause screen of either game: the score, resume, restart, home, and the sound and music switches.
#pragma once

#include "platform/ObjectHandle.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class TextLabel;

class CanvasPause : public CanvasGame {
 public:
  bool isTumble = false;  // set by the falling-block game right after it creates the screen
  Ref<TextLabel> textScore;

  // Restart at once; the screen closes with its hide animation.
  void RestartGame();
  // The game saves what it must, then the main menu loads.
  void BackToHome();
  // Hiding the screen is the resume: play goes on when the hide has ended.
  void DidHidePanelMain() override;

 protected:
  void Start() override;
};

}  // namespace gridfall
