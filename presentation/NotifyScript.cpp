// The notification sound plays once; its object goes after the wait.
#include "presentation/NotifyScript.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SoundSource.h"

namespace gridfall {

void NotifyScript::Start() {
  if (auto* source = gameObject().GetComponent<SoundSource>()) source->Play();
  engine().Destroy(gameObject(), kLifetime);
}

}  // namespace gridfall
