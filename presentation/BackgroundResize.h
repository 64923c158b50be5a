// Scales a background once, at its start step, so that it covers the whole camera view.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace gridfall {

class BackgroundResize : public Component {
 public:
  // The even scale that makes a rectangle of `rectangle` cover a view of `view`, keeping its
  // proportions: the larger of the two ratios. 0 for an empty rectangle.
  static float CoverScale(Vec2 view, Vec2 rectangle);

 protected:
  void Start() override;
};

}  // namespace gridfall
