// Button look-ups by name: the newest shown one wins, as it is the one drawn on top.
#include "app/ScreenTap.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

namespace {

// The rectangle is part of the test because CentreOnScreen uses it without checking.
bool Pressable(const GameObject& object) {
  const Button* button = object.GetComponent<Button>();
  return button && button->enabled && button->interactable && object.rectangle();
}

// Corners 0 and 2 are used as opposite ones, so their average is the middle: (0, 0) and (4, 2)
// give (2, 1).
Vec2 CentreOnScreen(const Camera& camera, const GameObject& object) {
  Vec2 corners[4];
  object.rectangle()->WorldCorners(corners);
  const Vec3 screen =
      camera.WorldToScreenPoint({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0});
  return {screen.x, screen.y};
}

// An inactive object ends the walk for everything under it. A parent is added before its children,
// and the walk goes on below a button too.
void Collect(const Camera& camera, const GameObject& object, std::vector<ScreenTap::ShownButton>& found) {
  if (!object.activeSelf()) return;
  if (Pressable(object)) found.push_back({object.name(), CentreOnScreen(camera, object)});
  for (const GameObject* child : object.children()) Collect(camera, *child, found);
}

}  // namespace

namespace {
// Whether `object` is a button called by `name`: its own name, or "Screen/Button", a button under an
// object named Screen (for screens that share their buttons' names).
bool Called(const GameObject& object, const std::string& name) {
  // Split at the last slash: "A/B/C" means button "C" under an object named "A/B".
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return object.name() == name;
  if (object.name() != name.substr(slash + 1)) return false;
  const std::string screen = name.substr(0, slash);
  // The screen may be any ancestor, not just the direct parent.
  for (const GameObject* above = object.parent(); above; above = above->parent())
    if (above->name() == screen) return true;
  return false;
}
}  // namespace

bool ScreenTap::ButtonCentre(Engine& engine, const std::string& name, Vec2& centre, std::string& error) {
  const Camera* camera = engine.mainCamera();
  const GameObject* found = nullptr;
  // The loop runs to the end without a break, so a later match replaces an earlier one and the
  // newest wins.
  for (const GameObject* object : engine.objects().objectsInCreationOrder()) {
    if (object->destroyed() || !object->activeInHierarchy() || !Called(*object, name)) continue;
    // A newer button that cannot be pressed does not displace an older one that can.
    if (Pressable(*object)) found = object;
  }
  // A missing camera gives the same error as a missing button.
  if (!found || !camera) {
    error = "finds no button '" + name + "' on screen";
    return false;
  }
  // `centre` is already written when the bounds check below fails, so it counts only if the result
  // is true.
  centre = CentreOnScreen(*camera, *found);
  const Vec2 screen = engine.screenSize();
  // The edges count as on screen: at a width of 1080, x = 1080 passes and x = -1 fails.
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) {
    error = "finds the button '" + name + "' off the screen (still sliding in?)";
    return false;
  }
  return true;
}

// Unlike ButtonCentre, this keeps buttons that lie off the screen.
std::vector<ScreenTap::ShownButton> ScreenTap::Buttons(Engine& engine, const GameObject& object) {
  std::vector<ShownButton> found;
  if (const Camera* camera = engine.mainCamera()) Collect(*camera, object, found);
  return found;
}

}  // namespace gridfall
