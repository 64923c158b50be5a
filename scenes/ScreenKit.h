// The parts every screen template is made of: the dimmed canvas over the view, the card, labels and
// buttons with a pressed look and the click sound.
#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace gridfall {

class Engine;
class TextLabel;

namespace ScreenKit {

inline constexpr const char* kLayer = "Overlay";
inline constexpr Color kCard{0.16f, 0.17f, 0.24f, 0.97f};
inline constexpr Color kPrimary{1.0f, 0.62f, 0.2f, 1};
inline constexpr Color kSecondary{0.32f, 0.55f, 0.95f, 1};
inline constexpr Color kQuiet{0.42f, 0.45f, 0.56f, 1};

// A picture of `size` on the screens' layer.
GameObject& Panel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite,
                  Color color, int order = 0);
// A label box of `width`: inside a card with a margin, so that a longer text shrinks to fit it.
TextLabel& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float fontSize,
                 const std::string& text, float width = 420);
// A wide button with a label.
GameObject& TextButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Color color,
                       const std::string& text, std::function<void()> action, Vec2 size = {380, 110});
// A round icon button; the picture says what it does.
GameObject& IconButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float size,
                       const char* icon, std::function<void()> action);
// Puts every drawable at or under `object` on `layer`: the menu that lies under the screens.
void MoveToLayer(GameObject& object, const char* layer);
// Makes an object a button with the pressed look.
void MakeButton(GameObject& object, std::function<void()> action);

// The screen's root: a canvas over the whole camera view with a dim that takes every press missing
// the card's buttons, and the card itself; the screen component gets both panels.
// `view` is the camera's view box (centre and size in scene units); the live camera's when it is
// left out, which a scene being built has not registered yet.
GameObject& Canvas(Engine& engine, GameObject* parent, const std::string& name, GameObject*& dim, float dimAlpha = 0.6f,
                   const Vec3* viewCentre = nullptr, const Vec2* viewSize = nullptr);

template <class Screen>
Screen& MakeScreen(Engine& engine, GameObject* parent, const std::string& name, GameObject*& card,
                   Vec2 cardSize = {480, 640}) {
  GameObject* dim = nullptr;
  GameObject& root = Canvas(engine, parent, name, dim);
  card = &Panel(engine, root, "Card", {0, 0}, cardSize, "Art/Panel", kCard);
  auto& screen = root.AddComponent<Screen>();
  screen.panelBgr = dim->handle();
  screen.panelMain = card->handle();
  return screen;
}

}  // namespace ScreenKit

}  // namespace gridfall
