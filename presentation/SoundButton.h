// Gives every active button at or under its object the shared click sound, which obeys the sound switch.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class SoundButton : public Component {
 protected:
  void Start() override;
};

}  // namespace gridfall
