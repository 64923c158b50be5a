// A scene object: a name, an active flag, a transform in a parent-child tree, and its components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class Drawable;
class Engine;
class Rectangle;

// Where the view ray through a scene point meets an object's plane (its local z = 0).
struct PlaneHit {
  Vec3 local;   // in the object's local units
  float depth;  // the scene z of the meeting point
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name, ObjectHandle handle);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& engine() const { return *engine_; }
  ObjectHandle handle() const { return handle_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Active flags: an object is active in the scene when it and all of its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  // Transform. Local values are relative to the parent; rotations are Euler angles in degrees.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 position) {
    localPosition_ = position;
    worldDirty_ = true;
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 scale) {
    localScale_ = scale;
    worldDirty_ = true;
  }
  Vec3 localEulerAngles() const { return localEulerAngles_; }
  void setLocalEulerAngles(Vec3 degrees) {
    localEulerAngles_ = degrees;
    worldDirty_ = true;
  }

  Vec3 position() const;         // world position
  void setPosition(Vec3 world);  // keeps the parent, moves this object
  Vec3 eulerAngles() const;      // world rotation (sum of the chain's angles)
  void setEulerAngles(Vec3 world);
  Vec3 lossyScale() const;  // world scale, component by component
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().InverseAffine(); }
  // The camera looks along +z; false when the object is seen edge-on or is flattened to nothing.
  bool HitPlane(Vec2 scenePoint, PlaneHit& hit) const;

  // Hierarchy: children in sibling order.
  GameObject* parent() const { return parent_; }
  // With keepWorld the world position, rotation and scale stay as they were.
  void SetParent(GameObject* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // The first direct child with this name, or nullptr.
  GameObject* FindChild(const std::string& name) const;
  const std::vector<GameObject*>& children() const { return children_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component));
    return result;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones too when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* found = GetComponent<T>()) return found;
    for (auto* child : children_)
      if (includeInactive || child->activeSelf())
        if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  Ref<T> GetRef() const {
    return Ref<T>(handle_, GetComponent<T>());
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Typed look-ups kept as components are added, so the frame loop needs no casts.
  const std::vector<Drawable*>& drawables() const { return drawables_; }
  Rectangle* rectangle() const { return rectangle_; }

 private:
  friend class ObjectRegistry;
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    for (const auto& component : components_)
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    for (auto* child : children_)
      if (includeInactive || child->activeSelf()) child->CollectInChildren(found, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  ObjectHandle handle_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool survivesSceneLoads_ = false;
  Vec3 localPosition_{};
  Vec3 localScale_ = Vec3::One();
  Vec3 localEulerAngles_{};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Drawable*> drawables_;
  Rectangle* rectangle_ = nullptr;
  // The world matrix of the last drawing, rebuilt only when this transform or a parent's changed.
  mutable Mat4 drawnWorld_;
  mutable bool worldDirty_ = true;
};

}  // namespace gridfall
