// The background's own rectangle against the camera view box: the larger ratio is its scale.
#include "presentation/BackgroundResize.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Rectangle.h"
#include "presentation/Utilities.h"

namespace gridfall {

float BackgroundResize::CoverScale(Vec2 view, Vec2 rectangle) {
  // An empty rectangle is a fault of the scene; the background is left as it is rather than blown up.
  if (rectangle.x <= 0 || rectangle.y <= 0) return 0;
  return std::max(view.x / rectangle.x, view.y / rectangle.y);
}

void BackgroundResize::Start() {
  const Rectangle* rectangle = gameObject().rectangle();
  if (!rectangle) return;
  const Bounds view = Utilities::OrthographicBounds();
  const float k = CoverScale({view.size.x, view.size.y}, {rectangle->width(), rectangle->height()});
  if (k > 0) gameObject().setLocalScale({k, k, k});
}

}  // namespace gridfall
