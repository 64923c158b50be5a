// The game-over screen: a title (the reason of the end when the game gives one), the final score counting
// up once the panel has come to rest, restart and home.
#pragma once

#include "platform/ObjectHandle.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class TextLabel;

class CanvasGameOver : public CanvasGame {
 public:
  static constexpr float kCountUpSeconds = 0.5f;
  // The message panel grows in, holds, and gives way to the main panel.
  static constexpr float kMessageGrowSeconds = 0.3f;
  static constexpr float kMessageSeconds = 1.0f;

  ObjectHandle panelMessage;  // shown before the main panel, when the screen has one
  Ref<TextLabel> textFinalPoints;
  Ref<TextLabel> textBestScore;  // the mode's best, shown with the final score
  Ref<TextLabel> textTitle;
  Ref<TextLabel> textMessage;  // the message panel's words
  bool isTumble = false;       // set in the screen's template
  bool isBombExplode = false;  // set by the game right after it creates the screen

  // The message panel has made its appearance: the main panel comes in its place.
  void DidShowPanelMessage();
  // The closing sound and the final score counting up from 0.
  void DidShowPanelMain() override;
  // Restart at once; the screen closes with its hide animation.
  virtual void RestartGame();
  virtual void BackToHome();
  void Back() override { BackToHome(); }

 protected:
  void Start() override;

 private:
  void ShowPanelMessage();
};

}  // namespace gridfall
