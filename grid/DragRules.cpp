// The lift of a dragged piece and its shrink over the magic hat.
#include "grid/DragRules.h"

#include <algorithm>

namespace gridfall::DragRules {

float LiftHeight(float blockHeight, float tileHeight) {
  return std::max(blockHeight * 0.5f, tileHeight * 1.5f) + tileHeight;
}

float HatHoverScale(float blockWidth, float blockHeight, float scaleX, float scaleY, float hatWidth) {
  const float size = std::max(blockWidth * scaleX, blockHeight * scaleY);
  return size > hatWidth ? hatWidth * 0.8f / size : 1.0f;
}

}  // namespace gridfall::DragRules
