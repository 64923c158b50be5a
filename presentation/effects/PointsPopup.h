// The "+N" that rises where points were won and drops back before it goes.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class GameObject;
class TextLabel;

class PointsPopup {
 public:
  static constexpr float kRiseSeconds = 1.0f;
  static constexpr float kFallDelay = 0.3f;
  static constexpr float kFallSeconds = 0.4f;

  // "+" and the points.
  static std::string Text(int points);

  // Writes the points on `label` (when there is one), shows `popup` at `at`, and moves it up by
  // `rise` over a second; 0.3 s in, a drop back by `rise` over 0.4 s ends the rise where it stands,
  // and at its end "HideTextPoint" calls `hidden` on `owner`.
  static void Show(GameObject& popup, TextLabel* label, int points, Vec3 at, float rise, ObjectHandle owner,
                   std::function<void()> hidden);
};

}  // namespace gridfall
