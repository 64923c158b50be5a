// The falling-block game's keys: the arrows hold its buttons, space drops the piece, G the ghost.
#pragma once

#include "platform/Component.h"
#include "platform/Input.h"

namespace gridfall {

class GameManager;

class TumbleKeys : public Component {
 protected:
  void Update() override;

 private:
  // A held key is a held button. Every press that reaches a frame is a press of its button, even
  // when the key never showed as up in between: quick taps arrive one per frame, each still held.
  void Follow(Key key, bool& held, GameManager& game, void (GameManager::*down)(), void (GameManager::*up)());

  bool heldLeft_ = false, heldRight_ = false, heldDown_ = false;
};

}  // namespace gridfall
