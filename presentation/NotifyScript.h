// A self-removing sound: plays its object's sound source from the start, and removes the object 2 s later.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class NotifyScript : public Component {
 public:
  static constexpr float kLifetime = 2;

 protected:
  void Start() override;
};

}  // namespace gridfall
