// Shows and moves the points popup.
#include "presentation/effects/PointsPopup.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace gridfall {

// The plus is put in front whatever the number, so 40 gives "+40" and 0 gives "+0".
std::string PointsPopup::Text(int points) { return "+" + std::to_string(points); }

void PointsPopup::Show(GameObject& popup, TextLabel* label, int points, Vec3 at, float rise, ObjectHandle owner,
                       std::function<void()> hidden) {
  if (label) label->text = Text(points);
  popup.SetActive(true);
  // Both moves below are relative, so the popup has to stand at its starting place before they are
  // queued.
  popup.setPosition(at);
  Animations& animations = popup.engine().animations();
  // Both moves are queued at once. The fall begins 0.3 s into the one-second rise and takes 0.4 s,
  // so `hidden` is due about 0.7 s after this call.
  animations.Animate(popup, Animation::MoveBy({0, rise, 0}).Time(kRiseSeconds));
  // When it starts, the fall ends the rise where it stands.
  animations.Animate(popup, Animation::MoveBy({0, -rise, 0})
                                .Delay(kFallDelay)
                                .Time(kFallSeconds)
                                .WithEase(Ease::OutBack)
                                .OnComplete("HideTextPoint", owner, std::move(hidden)));
}

}  // namespace gridfall
