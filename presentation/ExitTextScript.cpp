// Follows the finger that pressed on the object and quits at its release.
#include "presentation/ExitTextScript.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

void ExitTextScript::Update() {
  // Without a camera or rectangle no new press is taken up, but one already followed can still end
  // and quit.
  const Camera* camera = engine().mainCamera();
  const Rectangle* rectangle = gameObject().rectangle();
  for (const Touch& touch : engine().input().touches()) {
    // Only one finger is followed at a time: while `pressingFinger_` holds an id, a second
    // finger's press on the object is ignored.
    if (touch.phase == TouchPhase::Began && pressingFinger_ < 0 && camera && rectangle) {
      const Vec3 at = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
      if (rectangle->Contains({at.x, at.y})) pressingFinger_ = touch.fingerId;
    } else if (touch.fingerId == pressingFinger_) {
      // A cancelled touch frees the slot without quitting, so a later press can be followed.
      if (touch.phase == TouchPhase::Cancelled) pressingFinger_ = -1;
      if (touch.phase != TouchPhase::Ended) continue;
      pressingFinger_ = -1;
      engine().Quit();
    }
  }
}

}  // namespace gridfall
