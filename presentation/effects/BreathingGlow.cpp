// Starts the glow's endless fade.
#include "presentation/effects/BreathingGlow.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace gridfall {

// Queues one ping-pong fade on the glow's own object and returns; the engine's animations carry it
// on from there.
void BreathingGlow::Start(const Ref<SpriteRenderer>& glow) {
  if (!glow) return;
  GameObject& object = glow->gameObject();
  object.engine().animations().Animate(object, Animation::FadeTo(kAlpha).Time(kSeconds).Loop(LoopType::PingPong));
}

}  // namespace gridfall
