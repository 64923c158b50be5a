// Posts a call to the next frame's routine phase, owned by an object that survives scene loads.
#include "services/MainThreadCalls.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace gridfall {

void MainThreadCalls::Post(std::function<void()> call) {
  GameObject* owner = owner_.get();
  if (!owner) {
    owner = &engine_.CreateObject("ServiceCalls");
    engine_.DontDestroyOnLoad(*owner);
    owner_ = owner->handle();
  }
  engine_.routines().After(*owner, 0, "ServiceCall", std::move(call));
}

}  // namespace gridfall
