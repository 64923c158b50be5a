// Scene objects: the transform chain, re-parenting that keeps the world placement, and attaching components.
#include "platform/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/Drawable.h"
#include "platform/Engine.h"
#include "platform/Rectangle.h"

namespace gridfall {

GameObject::GameObject(Engine& engine, std::string name, ObjectHandle handle)
    : engine_(&engine), name_(std::move(name)), handle_(handle) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* object = this; object; object = object->parent_)
    if (!object->activeSelf_) return false;
  return true;
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->localToWorld().TransformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->worldToLocal().TransformPoint(world) : world;
  worldDirty_ = true;
}

Vec3 GameObject::eulerAngles() const {
  return parent_ ? parent_->eulerAngles() + localEulerAngles_ : localEulerAngles_;
}

void GameObject::setEulerAngles(Vec3 world) {
  localEulerAngles_ = parent_ ? world - parent_->eulerAngles() : world;
  worldDirty_ = true;
}

Vec3 GameObject::lossyScale() const {
  if (!parent_) return localScale_;
  const Vec3 above = parent_->lossyScale();
  return {above.x * localScale_.x, above.y * localScale_.y, above.z * localScale_.z};
}

Mat4 GameObject::localToWorld() const {
  const Mat4 local = Mat4::TranslateRotateScale(localPosition_, localEulerAngles_, localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

bool GameObject::HitPlane(Vec2 scenePoint, PlaneHit& hit) const {
  // The ray runs along +z through (x, y, 0); in local units it meets the plane z = 0 at ray
  // parameter t, which is also the scene depth of the meeting point.
  const Mat4 toLocal = worldToLocal();
  const Vec3 origin = toLocal.TransformPoint({scenePoint.x, scenePoint.y, 0});
  const Vec3 direction = toLocal.TransformVector({0, 0, 1});
  if (std::fabs(direction.z) < 1e-6f) return false;
  const float t = -origin.z / direction.z;
  hit.local = origin + direction * t;
  hit.depth = t;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active != activeSelf_) engine_->NoteActivation();
  activeSelf_ = active;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  engine_->NoteActivation();
  for (const GameObject* above = parent; above; above = above->parent_)
    assert(above != this && "an object cannot become a child of itself or of its own descendant");
  assert(!parent || !parent->destroyed_);

  const Vec3 worldPosition = position();
  const Vec3 worldAngles = eulerAngles();
  const Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  worldDirty_ = true;
  if (!keepWorld) return;

  setPosition(worldPosition);
  setEulerAngles(worldAngles);
  const Vec3 above = parent_ ? parent_->lossyScale() : Vec3::One();
  // Under a parent flattened to zero on an axis the old local value is as good as any.
  auto divide = [](float world, float parentScale, float old) { return parentScale != 0 ? world / parentScale : old; };
  localScale_ = {divide(worldScale.x, above.x, localScale_.x), divide(worldScale.y, above.y, localScale_.y),
                 divide(worldScale.z, above.z, localScale_.z)};
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (GameObject* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  assert(!destroyed_ && "components cannot be added to a removed object");
  Component& added = *component;
  added.gameObject_ = this;
  // The casts happen once here, so that drawing and layout never search the component list.
  if (auto* drawable = dynamic_cast<Drawable*>(&added)) drawables_.push_back(drawable);
  if (auto* rectangle = dynamic_cast<Rectangle*>(&added); rectangle && !rectangle_) rectangle_ = rectangle;
  components_.push_back(std::move(component));
  engine_->RegisterComponent(added);
}

}  // namespace gridfall
