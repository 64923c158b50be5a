// Handles resolve through the registry, which answers none for a slot that has moved on.
#include "platform/ObjectHandle.h"

#include "platform/ObjectRegistry.h"

namespace gridfall {

GameObject* ObjectHandle::get() const {
  const ObjectRegistry* registry = ObjectRegistry::Live(registry_);
  return registry ? registry->Resolve(index_, generation_) : nullptr;
}

}  // namespace gridfall
