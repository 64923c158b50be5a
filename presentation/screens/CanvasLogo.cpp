// Starts the logo's three endless animations; each block rocks by an angle of its own.
#include "presentation/screens/CanvasLogo.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace gridfall {

namespace {

// A float between 20 and 30 degrees, both ends possible.
float RockAngle() {
  const int step = Random::Effects().Range(0, 1001);
  return 20 + 10 * (step / 1000.0f);
}

}  // namespace

void CanvasLogo::Start() {
  Animations& animations = engine().animations();
  if (GameObject* halo = imgHalo.get())
    animations.Animate(*halo,
                       Animation::RotateTo({0, 0, -180}).Time(10).WithEase(Ease::Linear).Loop(LoopType::Loop).Local());
  for (const ObjectHandle& handle : imgBlocks)
    if (GameObject* block = handle.get())
      animations.Animate(
          *block,
          Animation::RotateTo({0, 0, -RockAngle()}).Time(1).WithEase(Ease::Linear).Loop(LoopType::PingPong).Local());
  if (GameObject* crown = imgCrown.get())
    animations.Animate(
        *crown, Animation::ScaleTo(Vec3{1, 1, 1} * 1.1f).Time(1).WithEase(Ease::Linear).Loop(LoopType::PingPong));
}

}  // namespace gridfall
