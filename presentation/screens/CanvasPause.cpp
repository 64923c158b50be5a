// The pause screen hands resume, restart and home back to whichever game is current, and owns the
// sound and music switches.
#include "presentation/screens/CanvasPause.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/GameNames.h"
#include "presentation/screens/ScreenGame.h"
#include "records/GameData.h"

namespace gridfall {

void CanvasPause::Start() {
  CanvasGame::Start();
  UpdateSoundButton();
  UpdateMusicButton();
  // The score is read once, as the screen starts; without a current game the label keeps its own
  // text.
  if (ScreenGame* game = ScreenGame::Current())
    if (textScore) textScore->text = "Score " + std::to_string(game->ScreenPoints());
}

void CanvasPause::UpdateSoundButton() {
  if (imgButtonToogleSound)
    imgButtonToogleSound->sprite = GameData::getSharedGamedata().isSoundOff ? spriteSoundOff : spriteSoundOn;
}

void CanvasPause::UpdateMusicButton() {
  if (imgButtonToogleMusic)
    imgButtonToogleMusic->sprite = GameData::getSharedGamedata().isMusicOff ? spriteMusicOff : spriteMusicOn;
}

void CanvasPause::ToogleSound() {
  GameData& data = GameData::getSharedGamedata();
  // The flag is flipped first because UpdateSoundButton picks the sprite from it; in the other
  // order the button would show the old face.
  data.isSoundOff = !data.isSoundOff;
  AudioManager::UpdateSound();
  UpdateSoundButton();
}

void CanvasPause::ToogleMusic() {
  GameData& data = GameData::getSharedGamedata();
  data.isMusicOff = !data.isMusicOff;
  AudioManager::UpdateMusic();
  UpdateMusicButton();
}

void CanvasPause::RestartGame() {
  // This hide also ends in DidHidePanelMain, so a restart can be followed by ResumeFromPause on
  // the game current by then.
  HidePanelMain();
  if (ScreenGame* game = ScreenGame::Current()) game->RestartFromScreen();
}

void CanvasPause::BackToHome() {
  // The save comes before the scene change, while the game is still the current one. The screen is
  // not hidden here, so this path does not itself resume play.
  if (ScreenGame* game = ScreenGame::Current()) game->SaveBeforeHome();
  engine().scenes().LoadScene(Scenes::kMainMenuScene);
}

void CanvasPause::DidHidePanelMain() {
  // The game resumes before the base step, which destroys this screen's object.
  if (ScreenGame* game = ScreenGame::Current()) game->ResumeFromPause();
  CanvasGame::DidHidePanelMain();
}

}  // namespace gridfall
