// A self-removing particle effect: its object goes once the effect's own duration has run.
#pragma once

#include "platform/Component.h"

namespace gridfall {

class ParticleSnowExplosion : public Component {
 protected:
  void Start() override;
};

}  // namespace gridfall
