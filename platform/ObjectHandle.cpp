// Handles resolve through the registry, which answers none for a slot that has moved on.
#include "platform/ObjectHandle.h"

#include "platform/ObjectRegistry.h"

namespace gridfall {

GameObject* ObjectHandle::get() const {
  return registry_ ? registry_->Resolve(index_, generation_) : nullptr;
}

}  // namespace gridfall
