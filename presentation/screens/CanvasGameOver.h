// The game-over screen: a title (the game's own when it gives one), the final score counting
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
  // Set in the screen's template and by the game right after it creates the screen; the title
  // comes from the game itself (ScreenGame::GameOverTitle).
  bool isTumble = false;
  bool isBombExplode = false;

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
