// The animated logo of the main menu: a turning halo, rocking blocks and a breathing crown.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class CanvasLogo : public Component {
 public:
  ObjectHandle imgHalo;
  ObjectHandle imgCrown;
  std::vector<ObjectHandle> imgBlocks;

 protected:
  void Start() override;
};

}  // namespace gridfall
