// A quit control: a press that began on its object quits the app when it is released, wherever that is.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class ExitTextScript : public Component {
 protected:
  void Update() override;

 private:
  int pressingFinger_ = -1;  // the finger whose press began on the object, or -1
};

}  // namespace gridfall
