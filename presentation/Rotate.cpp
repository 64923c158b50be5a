// The spinner keeps the x and z angles it started with and adds to y each frame.
#include "presentation/Rotate.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace gridfall {

void Rotate::Start() { angle = gameObject().localEulerAngles(); }

void Rotate::Update() {
  angle.y += kDegreesPerSecond * engine().deltaTime();
  gameObject().setLocalEulerAngles(angle);
}

}  // namespace gridfall
