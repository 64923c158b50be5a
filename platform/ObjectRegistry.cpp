// The object registry: slots with generations, removal at once, release at the end of the frame.
#include "platform/ObjectRegistry.h"

#include <algorithm>
#include <cassert>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace gridfall {

ObjectRegistry::ObjectRegistry(Engine& engine)
    : engine_(engine), number_(static_cast<std::uint32_t>(Registries().size())) {
  Registries().push_back(this);
}

ObjectRegistry::~ObjectRegistry() { Registries()[number_] = nullptr; }

GameObject& ObjectRegistry::Create(std::string name, GameObject* parent) {
  assert(!parent || !parent->destroyed());
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<GameObject>(engine_, std::move(name), ObjectHandle(number_, index, slot.generation));
  GameObject& object = *slot.object;
  order_.push_back(&object);
  ++liveCount_;
  if (parent) object.SetParent(parent, false);
  return object;
}

void ObjectRegistry::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  if (GameObject* parent = object.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
  }
  // Every handle of the tree reads as none before any OnDestroy runs.
  RetireTree(object);
  NotifyTree(object);
}

void ObjectRegistry::RetireTree(GameObject& object) {
  object.destroyed_ = true;
  const std::uint32_t index = object.handle_.index_;
  Slot& slot = slots_[index];
  graveyard_.push_back(std::move(slot.object));
  ++slot.generation;
  freeSlots_.push_back(index);
  --liveCount_;
  for (GameObject* child : object.children_) RetireTree(*child);
}

void ObjectRegistry::NotifyTree(GameObject& object) {
  // Children first; by index, since an OnDestroy may still add children to a dying object.
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    GameObject* child = object.children_[i];
    if (!child->destroyed_) RetireTree(*child);
    NotifyTree(*child);
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* component = object.components_[i].get();
    if (component->awoken_) component->OnDestroy();
    // A component that forgot to unsubscribe must not be called once its memory is gone.
    engine_.notifications().UnsubscribeAll(component);
  }
}

void ObjectRegistry::ReleaseDestroyed() {
  if (graveyard_.empty()) return;
  auto gone = [](const GameObject* object) { return object->destroyed_; };
  order_.erase(std::remove_if(order_.begin(), order_.end(), gone), order_.end());
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](const Component* c) { return c->gameObject_->destroyed_; }),
                    components_.end());
  // Moved out first: a destructor that reaches back into the registry finds a consistent state.
  std::vector<std::unique_ptr<GameObject>> released;
  released.swap(graveyard_);
  released.clear();
}

std::vector<GameObject*> ObjectRegistry::Roots() const {
  std::vector<GameObject*> roots;
  for (GameObject* object : order_)
    if (!object->destroyed_ && !object->parent_) roots.push_back(object);
  return roots;
}

GameObject* ObjectRegistry::Find(const std::string& name) const {
  for (GameObject* object : order_)
    if (!object->destroyed_ && object->name_ == name) return object;
  return nullptr;
}

}  // namespace gridfall
