// Schedules the removal of the burst after its configured duration.
#include "presentation/ParticleSnowExplosion.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"

namespace gridfall {

void ParticleSnowExplosion::Start() {
  const auto* effect = gameObject().GetComponent<ParticleEffect>();
  engine().Destroy(gameObject(), effect ? std::max(0.0f, effect->duration) : 0.0f);
}

}  // namespace gridfall
