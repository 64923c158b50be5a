// Follows the finger that pressed on the button's rectangle and restores the scale when it lifts.
#include "presentation/PressedLook.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

void PressedLook::Update() {
  // Most frames have no finger at all: nothing to look up then.
  if (finger_ < 0 && engine().input().touches().empty()) return;
  const Camera* camera = engine().mainCamera();
  const Rectangle* rectangle = gameObject().rectangle();
  const Button* button = gameObject().GetComponent<Button>();
  if (!camera || !rectangle) return;
  for (const Touch& touch : engine().input().touches()) {
    if (touch.phase == TouchPhase::Began && finger_ < 0) {
      if (button && (!button->enabled || !button->interactable)) continue;
      const Vec3 at = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
      if (!rectangle->Contains({at.x, at.y})) continue;
      finger_ = touch.fingerId;
      restingScale_ = gameObject().localScale();
      gameObject().setLocalScale(restingScale_ * kPressedScale);
    } else if (touch.fingerId == finger_ &&
               (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)) {
      Release();
    }
  }
  // A finger that vanished without a release (the app went away) lets go too.
  if (finger_ >= 0) {
    bool held = false;
    for (const Touch& touch : engine().input().touches()) held = held || touch.fingerId == finger_;
    if (!held) Release();
  }
}

void PressedLook::Release() {
  finger_ = -1;
  gameObject().setLocalScale(restingScale_);
}

}  // namespace gridfall
