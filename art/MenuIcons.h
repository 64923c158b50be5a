// Paints the menu and screen icons: play, leaderboards, rate, day and night, sound and music, home,
// restart, close, back, and the logo's halo and crown.
#pragma once

#include "platform/Sprite.h"

namespace gridfall::art {

class MenuIcons {
 public:
  static SpritePtr Play();
  static SpritePtr Trophy();
  static SpritePtr Rate();
  static SpritePtr DayNight();
  static SpritePtr SoundOn();
  static SpritePtr SoundOff();
  static SpritePtr MusicOn();
  static SpritePtr MusicOff();
  static SpritePtr Home();
  static SpritePtr Restart();
  static SpritePtr Close();
  static SpritePtr Back();
  static SpritePtr Halo();         // rays around the logo, turned by the logo
  static SpritePtr Crown();        // sits on top of the logo
  static SpritePtr Ring();         // the highlight around the chosen skin
  static SpritePtr ChosenPanel();  // a panel with a bright rim: the selected item of a keyboard menu
};

}  // namespace gridfall::art
