// The falling-block game-over screen: the closing sound and the final score counting up once the
// panel has come to rest, restart and home.
#pragma once

#include "platform/ObjectHandle.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class TextLabel;

class CanvasGameOverTumble : public CanvasGame {
 public:
  static constexpr float kCountUpSeconds = 0.5f;

  Ref<TextLabel> textFinalPoints;
  Ref<TextLabel> textBestScore;  // the game's best, shown with the final score

  // The game-over sound and the final score counting up from 0.
  void DidShowPanelMain() override;
  // The game starts afresh (its scene reloads); the screen closes with its hide animation.
  void RestartGame();
  // The screen closes and the main menu opens, without saving anything.
  void BackToHome();
  void Back() override { BackToHome(); }
};

}  // namespace gridfall
