// A button's own sound: plays its source's clip from the start, whatever the sound switch says.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class SoundSource;

class ButtonAudioSource : public Component {
 public:
  SoundSource* audioSource = nullptr;  // set in the scene

  void PlayButtonClicked();
};

}  // namespace gridfall
