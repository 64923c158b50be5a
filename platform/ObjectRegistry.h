// Owns every scene object in slots with generations, so handles of removed objects read as none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ObjectHandle.h"

namespace gridfall {

class Component;
class Engine;
class GameObject;

class ObjectRegistry {
 public:
  explicit ObjectRegistry(Engine& engine);
  ~ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  // The registry with this number while it exists; none for 0 and for one that is gone.
  // Inline, with `Resolve`: every handle read in a frame comes through these two.
  static const ObjectRegistry* Live(std::uint32_t number) {
    const auto& registries = Registries();
    return number < registries.size() ? registries[number] : nullptr;
  }

  GameObject& Create(std::string name, GameObject* parent);
  GameObject* Resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    return slot.generation == generation ? slot.object.get() : nullptr;
  }

  // Removal at once: OnDestroy runs for the object and its descendants (children first), their
  // handles read as none from now on, and the memory is released at the end of the frame.
  void Destroy(GameObject& object);
  void ReleaseDestroyed();
  bool anyDestroyed() const { return !graveyard_.empty(); }  // removed objects wait to be released

  // Root objects in creation order; the drawing and the scene loads walk the tree from here.
  std::vector<GameObject*> Roots() const;
  // Every object in creation order, removed ones included until the end of the frame.
  const std::vector<GameObject*>& objectsInCreationOrder() const { return order_; }
  // The first live object with this name, searching the whole tree in creation order.
  GameObject* Find(const std::string& name) const;

  // Live components in creation order; the frame loop walks this list.
  const std::vector<Component*>& components() const { return components_; }
  void RegisterComponent(Component& component) { components_.push_back(&component); }

  std::size_t liveObjectCount() const { return liveCount_; }

 private:
  // Slot n holds registry number n while it exists; number 0 stands for no registry.
  static std::vector<const ObjectRegistry*>& Registries() {
    static std::vector<const ObjectRegistry*> registries{nullptr};
    return registries;
  }

  struct Slot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
  };
  void RetireTree(GameObject& object);
  void NotifyTree(GameObject& object);

  Engine& engine_;
  std::uint32_t number_;  // never reused within the process
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // removed, released at the end of the frame
  std::vector<Component*> components_;
  std::vector<GameObject*> order_;  // creation order, since slots are reused
  std::size_t liveCount_ = 0;
};

}  // namespace gridfall
