// The app-wide services component: the sign-in at launch and the writes of the two record files.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class GlobalServices : public Component {
 protected:
  void Awake() override;
  // Once per launch: the sign-in, and the saved-games file written without waiting for it.
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace gridfall
