// A reference to a scene object that reads as none once the object has been removed.
#pragma once

#include <cassert>
#include <cstdint>

namespace gridfall {

class GameObject;
class ObjectRegistry;

// The number of a registry plus an index into it and the generation the slot had when the handle
// was made: a removed object's slot gets a new generation, and a registry that is gone leaves its
// number unused for ever, so stale handles answer none instead of dangling, whichever went first.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(std::uint32_t registry, std::uint32_t index, std::uint32_t generation)
      : registry_(registry), index_(index), generation_(generation) {}

  // The object, or nullptr when there is none or it has been removed.
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  // Only for a handle known to be live.
  GameObject& operator*() const {
    assert(get() && "dereferencing a handle whose object is gone");
    return *get();
  }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
    return a.registry_ == b.registry_ && a.index_ == b.index_ && a.generation_ == b.generation_;
  }
  friend bool operator!=(const ObjectHandle& a, const ObjectHandle& b) { return !(a == b); }

 private:
  friend class ObjectRegistry;
  std::uint32_t registry_ = 0;  // 0: no registry
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A handle to an object together with one of its components; reads as none with its object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(ObjectHandle object, T* component) : object_(object), component_(component) {}

  T* get() const { return object_.get() ? component_ : nullptr; }
  T* operator->() const { return get(); }
  // Only for a reference known to be live.
  T& operator*() const {
    assert(get() && "dereferencing a reference whose object is gone");
    return *get();
  }
  explicit operator bool() const { return get() != nullptr; }
  ObjectHandle object() const { return object_; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  ObjectHandle object_;
  T* component_ = nullptr;
};

}  // namespace gridfall
