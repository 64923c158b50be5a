// A button's own sound: plays its source's clip from the start, whatever the sound switch says.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class SoundSource;

class ButtonAudioSource : public Component {
 public:
  Ref<SoundSource> audioSource;  // set in the scene; none once its object is gone

  void PlayButtonClicked();
};

}  // namespace gridfall
