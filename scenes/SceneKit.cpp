// Builds the objects, pictures, labels, buttons and screen canvases of the scenes and templates.
#include "scenes/SceneKit.h"

#include <algorithm>

#include "art/ArtPaths.h"
#include "platform/Button.h"
#include "platform/Drawable.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/PressedLook.h"
#include "presentation/SoundButton.h"
#include "presentation/Utilities.h"

namespace gridfall::SceneKit {

// Assembles interface and scene objects out of engine components and hands back references to them
// for further set-up. Each builder rests on a smaller one: the button builders make a face through
// Panel, Panel makes its object through Object and fills it through Picture, and Label adds the
// text as a child. Canvas supplies the root that a screen's card is then placed on. Positions are
// local to the parent, so children of a canvas are laid out in canvas units and the root's scale
// turns them into scene units.
GameObject& Object(Engine& engine, const std::string& name, GameObject* parent, Vec3 at, Scale scale) {
  GameObject& object = engine.CreateObject(name, parent);
  object.setLocalPosition(at);
  object.setLocalScale(scale.value);
  return object;
}

SpriteRenderer& Sprite(Engine& engine, GameObject& object, const char* path, const char* layer, int order,
                       Color color) {
  auto& sprite = object.AddComponent<SpriteRenderer>();
  sprite.sprite = engine.resources().LoadSprite(path);
  sprite.sortingLayer = layer;
  sprite.sortingOrder = order;
  sprite.color = color;
  return sprite;
}

// Adds the Rectangle with its size before the Image, both on the object passed in, so one call
// gives a plain object its box and its picture.
Image& Picture(Engine& engine, GameObject& object, Vec2 size, const char* path, Color color, const char* layer,
               int order) {
  object.AddComponent<Rectangle>().setSize(size.x, size.y);
  auto& image = object.AddComponent<Image>();
  image.sprite = engine.resources().LoadSprite(path);
  image.color = color;
  image.sortingLayer = layer;
  image.sortingOrder = order;
  return image;
}

GameObject& Panel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite,
                  Color color, int order, const char* layer) {
  GameObject& object = Object(engine, name, &parent, {at.x, at.y, 0});
  Picture(engine, object, size, sprite, color, layer, order);
  return object;
}

TextLabel& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float fontSize,
                 const std::string& text, const LabelLook& look) {
  GameObject& object = Object(engine, name, &parent, {at.x, at.y, 0});
  // A height of zero or less means one line at 1.3 times the font: size 54 gives a box 70.2 high.
  // Text with line breaks needs an explicit height.
  const float height = look.height > 0 ? look.height : fontSize * 1.3f;
  object.AddComponent<Rectangle>().setSize(look.width, height);
  auto& label = object.AddComponent<TextLabel>();
  label.fontSize = fontSize;
  label.color = look.color;
  label.sortingLayer = look.layer;
  label.sortingOrder = look.order;
  label.text = text;
  return label;
}

void Gradient(TextLabel& label, Color top, Color bottom) {
  label.gradient = true;
  label.gradientTop = top;
  label.gradientBottom = bottom;
}

Button& OnClick(GameObject& object, std::function<void()> action) {
  auto& button = object.AddComponent<Button>();
  button.AddClickHandler(std::move(action));
  return button;
}

void MakeButton(GameObject& object, std::function<void()> action) {
  OnClick(object, std::move(action));
  object.AddComponent<PressedLook>();
}

GameObject& TextButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Color color,
                       const std::string& text, std::function<void()> action, const ButtonLook& look) {
  const Vec2 size = look.size;
  GameObject& button = Panel(engine, parent, name, at, size, art::kPanel, color, look.order);
  // The action is moved in exactly one of the two branches and is empty afterwards, so nothing
  // below may use it.
  if (look.pressedLook)
    MakeButton(button, std::move(action));
  else
    OnClick(button, std::move(action));
  if (look.fontSize > 0) {
    // The child's name is the button's name plus " Text"; builders look the label up by that name,
    // so the suffix must stay the same here and in the branch below.
    Label(engine, button, name + " Text", {0, 0}, look.fontSize, text,
          {.width = size.x, .height = size.y, .order = look.textOrder});
    return button;
  }
  // Half the button's height, or less when a long label would not fit its width otherwise.
  const float letters = static_cast<float>(std::max<std::size_t>(text.size(), 1));
  // Takes 0.62 of the font size as a letter's width and leaves 40 units of the face free. On a 380
  // by 110 face, 9 letters or fewer stay at 55, while 12 letters get 340 / 7.44, about 45.7. An
  // empty text counts as one letter, which keeps the divisor above zero.
  const float fontSize = std::min(size.y * 0.5f, (size.x - 40) / (0.62f * letters));
  Label(engine, button, name + " Text", {0, 0}, fontSize, text, {.width = size.x - 40, .order = look.textOrder});
  return button;
}

GameObject& IconButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float size,
                       const char* icon, std::function<void()> action, const char* layer, int order) {
  GameObject& button = Panel(engine, parent, name, at, {size, size}, icon, Color::White(), order, layer);
  MakeButton(button, std::move(action));
  return button;
}

// Walks the whole subtree but changes the layer alone, so the sorting orders within it stay as
// they were. Children added after the call are not moved.
void MoveToLayer(GameObject& object, const char* layer) {
  for (Drawable* drawable : object.drawables()) drawable->sortingLayer = layer;
  for (GameObject* child : object.children()) MoveToLayer(*child, layer);
}

GameObject& Canvas(Engine& engine, GameObject* parent, const std::string& name, GameObject*& dim, float dimAlpha,
                   const Vec3* viewCentre, const Vec2* viewSize, int order) {
  Bounds view;
  // Both pointers are needed; with just one of them the given value is ignored and the live
  // camera's bounds are used.
  if (viewCentre && viewSize)
    view = {*viewCentre, {viewSize->x, viewSize->y, 0}};
  else
    view = Utilities::OrthographicBounds();
  GameObject& root = engine.CreateObject(name, parent);
  root.setPosition({view.center.x, view.center.y, 0});
  root.setLocalScale({0.01f, 0.01f, 0.01f});
  // One scene unit is 100 canvas units: a view 7.2 wide gives a root of 720, which the scale of
  // 0.01 brings back to 7.2. The scale, this size and the dim's size below must change together.
  root.AddComponent<Rectangle>().setSize(view.size.x * 100, view.size.y * 100);
  root.AddComponent<SoundButton>();  // every button of the screen clicks
  dim = &Panel(engine, root, "Dim", {0, 0}, {view.size.x * 100, view.size.y * 100}, art::kWhite, {0, 0, 0, dimAlpha},
               order);
  return root;
}

}  // namespace gridfall::SceneKit
