// The pause screen of the grid game: the score, a resume control and a restart control.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class TextLabel;

class CanvasPause : public Component {
 public:
  Ref<TextLabel> textScore;
  bool isTumble = false;

  // The resume: play goes on and the screen closes.
  void HidePanelMain();
  // A fresh game in the same scene; the screen closes.
  void RestartGame();

 protected:
  void Start() override;
};

}  // namespace gridfall
