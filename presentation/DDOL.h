// The start-up object: survives scene loads and opens the scene of build index 1 after a short wait.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class DDOL : public Component {
 public:
  float timeToLoad = 2;

 protected:
  void Awake() override;
};

}  // namespace gridfall
