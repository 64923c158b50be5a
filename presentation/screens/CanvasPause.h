// The pause screen of either game: the score, resume, restart, home, and the sound and music switches.
#pragma once

#include "platform/ObjectHandle.h"
#include "platform/Sprite.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class Button;
class Image;
class TextLabel;

class CanvasPause : public CanvasGame {
 public:
  SpritePtr spriteSoundOn;
  SpritePtr spriteSoundOff;
  SpritePtr spriteMusicOn;
  SpritePtr spriteMusicOff;
  Ref<Button> buttonToogleMusic;
  Ref<Button> buttonToogleSound;
  Ref<Image> imgButtonToogleSound;
  Ref<Image> imgButtonToogleMusic;
  // Set by the falling-block game right after it creates the screen; the screen itself asks the game.
  bool isTumble = false;
  Ref<TextLabel> textScore;

  // The faces of the two switches follow the player record.
  void UpdateSoundButton();
  void UpdateMusicButton();
  // Flip a switch in the player record (in memory), apply it to the sound player, show the new face.
  void ToogleSound();
  void ToogleMusic();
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
