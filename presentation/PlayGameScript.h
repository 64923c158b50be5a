// The keyboard menu: two items, play and exit; up or down switches, choose acts on the selection.
#pragma once

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/ObjectHandle.h"
#include "platform/Sprite.h"

namespace gridfall {

class Image;

class PlayGameScript : public Component {
 public:
  SpritePtr idlePlay, chosenPlay, idleExit, chosenExit;
  Key up = Key::Up;
  Key down = Key::Down;
  Key choose = Key::Return;
  ObjectHandle playObject, quitObject;
  int choice = 1;                   // 1: play, 0: exit
  Ref<Image> playImage, quitImage;  // the sprite holders of the two items, found at the start step

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
};

}  // namespace gridfall
