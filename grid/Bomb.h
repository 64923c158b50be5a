// The bomb shown on a cell: a sprite and the label with its remaining count.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class TextLabel;

class Bomb : public Component {
 public:
  Ref<TextLabel> textBombCount;

  void ShowCount(int count);
};

}  // namespace gridfall
