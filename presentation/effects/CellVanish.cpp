// Starts a cleared cell's shrink and its burst.
#include "presentation/effects/CellVanish.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"

namespace gridfall {

// Only queues the animation and returns. The cell still exists at zero scale, so its removal rests
// on `gone`, which is moved into the completion handler.
void CellVanish::Shrink(GameObject& cell, float delay, float seconds, ObjectHandle owner, std::function<void()> gone) {
  cell.engine().animations().Animate(cell, Animation::ScaleTo({0, 0, 0})
                                               .Time(seconds)
                                               .Delay(delay)
                                               .WithEase(Ease::InOutBounce)
                                               .OnComplete("TileScaleToComplete", owner, std::move(gone)));
}

// Reads the cell's place and scale at the moment of the call, so call it before the shrink changes
// the scale; afterwards, use BurstAt with values taken earlier.
void CellVanish::Burst(const Prefab& prefab, const GameObject& cell, GameObject* parent, float delay, float linger) {
  BurstAt(prefab, cell.engine(), cell.position(), cell.localScale(), parent, delay, linger);
}

void CellVanish::BurstAt(const Prefab& prefab, Engine& engine, Vec3 position, Vec3 scale, GameObject* parent,
                         float delay, float linger) {
  if (!prefab) return;
  GameObject& burst = engine.Instantiate(prefab, parent);
  burst.setPosition(position);
  burst.setLocalScale(scale);
  // A negative delay must not shorten the burst's life: with delay -0.5, duration 1 and linger 0.5
  // it is destroyed after 1.5 seconds, not 1.
  const float start = std::max(delay, 0.0f);
  auto* effect = burst.GetComponent<ParticleEffect>();
  // With no particle effect there is no duration to wait for, so the object goes after the delay
  // and `linger` alone.
  if (!effect) {
    engine.Destroy(burst, start + linger);
    return;
  }
  effect->startDelay = delay;
  effect->Play();
  engine.Destroy(burst, start + effect->duration + linger);
}

}  // namespace gridfall
