// The one kit every scene and template builder makes its objects with: objects, sprites, pictures,
// labels, buttons, and the screens' canvas and card.
#pragma once

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace gridfall {

class Button;
class Engine;
class Image;
class SpriteRenderer;
class TextLabel;

namespace SceneKit {

// The screens' layer and colours.
inline constexpr const char* kLayer = "Overlay";
inline constexpr Color kCard{0.16f, 0.17f, 0.24f, 0.97f};
// Button faces deep enough that their white text reads at 4.5:1 and better.
inline constexpr Color kPrimary{0.72f, 0.3f, 0.0f, 1};
inline constexpr Color kSecondary{0.2f, 0.4f, 0.8f, 1};
inline constexpr Color kPlay{0.13f, 0.45f, 0.16f, 1};
// The logo's letters: deep orange on the day's white, gold on the night's grey.
inline constexpr Color kLogoDay{0.72f, 0.3f, 0.0f, 1};
inline constexpr Color kLogoNight{1.0f, 0.8f, 0.3f, 1};

// A local scale: the same on every axis, or one per axis.
struct Scale {
  Scale(float even) : value{even, even, even} {}
  Scale(float x, float y, float z) : value{x, y, z} {}
  Scale(Vec3 axes) : value(axes) {}
  Vec3 value;
};

// An object at a local position.
GameObject& Object(Engine& engine, const std::string& name, GameObject* parent, Vec3 at = {}, Scale scale = 1.0f);
// A sprite from the resources on the object, drawn on `layer` at `order`.
SpriteRenderer& Sprite(Engine& engine, GameObject& object, const char* path, const char* layer, int order,
                       Color color = Color::White());
// An interface image of `size` in canvas units on the object.
Image& Picture(Engine& engine, GameObject& object, Vec2 size, const char* path, Color color, const char* layer,
               int order = 0);
// A picture of `size` on its own object under `parent`.
GameObject& Panel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite,
                  Color color, int order = 0, const char* layer = kLayer);

// A label's box and look. The box is `width` wide, so that a longer text shrinks to fit it; a
// height of 0 is one line of the font.
struct LabelLook {
  float width = 420;
  float height = 0;
  Color color = Color::White();
  const char* layer = kLayer;
  int order = 3;
};
// A label with `text` on its own object under `parent`.
TextLabel& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float fontSize,
                 const std::string& text, const LabelLook& look = {});
// Letters that shade from `top` to `bottom`.
void Gradient(TextLabel& label, Color top, Color bottom);

// Makes the object a button running `action` on each click.
Button& OnClick(GameObject& object, std::function<void()> action);
// The same, with the pressed look.
void MakeButton(GameObject& object, std::function<void()> action);

// A text button's face and text.
struct ButtonLook {
  Vec2 size{380, 110};
  // 0: half the face's height, or less where a long text would not fit; the text then keeps 20
  // units clear each side. A fixed size gets the whole face as its box.
  float fontSize = 0;
  int order = 1;
  int textOrder = 3;
  bool pressedLook = true;
};
// A button face with a label, on the screens' layer.
GameObject& TextButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Color color,
                       const std::string& text, std::function<void()> action, const ButtonLook& look = {});
// A square button with the pressed look; the picture says what it does.
GameObject& IconButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float size,
                       const char* icon, std::function<void()> action, const char* layer = kLayer, int order = 2);

// Puts every drawable at or under `object` on `layer`: the menu that lies under the screens.
void MoveToLayer(GameObject& object, const char* layer);

// The screen's root: a canvas over the whole camera view with a dim that takes every press missing
// the card's buttons. `view` is the camera's view box (centre and size in scene units); the live
// camera's when it is left out, which a scene being built has not registered yet.
GameObject& Canvas(Engine& engine, GameObject* parent, const std::string& name, GameObject*& dim, float dimAlpha = 0.6f,
                   const Vec3* viewCentre = nullptr, const Vec2* viewSize = nullptr, int order = 0);

// A screen's card and dim; screens drawn over others take a higher order.
struct ScreenLook {
  Vec2 cardSize{480, 640};
  float dimAlpha = 0.6f;
  int order = 0;
  Color card = kCard;
};
// The canvas and the card on it; the screen component gets both panels.
template <class Screen>
Screen& MakeScreen(Engine& engine, GameObject* parent, const std::string& name, GameObject*& card,
                   const ScreenLook& look = {}) {
  GameObject* dim = nullptr;
  GameObject& root = Canvas(engine, parent, name, dim, look.dimAlpha, nullptr, nullptr, look.order);
  card = &Panel(engine, root, "Card", {0, 0}, look.cardSize, art::kPanel, look.card, look.order);
  auto& screen = root.AddComponent<Screen>();
  screen.panelBgr = dim->handle();
  screen.panelMain = card->handle();
  screen.stackOrder = look.order;
  return screen;
}

}  // namespace SceneKit

}  // namespace gridfall
