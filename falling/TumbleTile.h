// A cell of the falling-block game: its colour index, which is also the kind of piece it came from.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class TumbleTile : public Component {
 public:
  int shapeColor = 0;
};

}  // namespace gridfall
