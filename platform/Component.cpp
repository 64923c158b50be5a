// Components reach the engine through the object they belong to.
#include "platform/Component.h"

#include "platform/GameObject.h"

namespace gridfall {

Engine& Component::engine() const { return gameObject_->engine(); }

}  // namespace gridfall
