// Button look-ups by name: the newest shown one wins, as it is the one drawn on top.
#include "app/ScreenTap.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

namespace {

void CollectNames(const GameObject& object, std::vector<std::string>& names) {
  if (!object.activeSelf()) return;
  if (const Button* button = object.GetComponent<Button>(); button && button->enabled && button->interactable)
    names.push_back(object.name());
  for (const GameObject* child : object.children()) CollectNames(*child, names);
}

}  // namespace

bool ScreenTap::ButtonCentre(Engine& engine, const std::string& name, Vec2& centre, std::string& error) {
  const Camera* camera = engine.mainCamera();
  const GameObject* found = nullptr;
  for (const GameObject* object : engine.objects().objectsInCreationOrder()) {
    if (object->destroyed() || !object->activeInHierarchy() || object->name() != name) continue;
    const Button* button = object->GetComponent<Button>();
    if (button && button->enabled && button->interactable && object->rectangle()) found = object;
  }
  if (!found || !camera) {
    error = "finds no button '" + name + "' on screen";
    return false;
  }
  Vec2 corners[4];
  found->rectangle()->WorldCorners(corners);
  const Vec3 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
  const Vec3 screen = camera->WorldToScreenPoint(middle);
  centre = {screen.x, screen.y};
  return true;
}

std::vector<std::string> ScreenTap::ButtonNames(const GameObject& object) {
  std::vector<std::string> names;
  CollectNames(object, names);
  return names;
}

}  // namespace gridfall
