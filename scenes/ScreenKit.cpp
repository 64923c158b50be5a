// Builds the screens' canvas, card, labels and buttons.
#include "scenes/ScreenKit.h"

#include <algorithm>

#include "art/ArtPaths.h"
#include "platform/Drawable.h"
#include "platform/Engine.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/PressedLook.h"
#include "presentation/SoundButton.h"
#include "presentation/Utilities.h"
#include "scenes/UiKit.h"

namespace gridfall::ScreenKit {

// Puts together screen parts on top of UiKit, with all drawables on one layer and fixed sorting
// orders. The dim is at 0, text button faces at 1, icon buttons at 2 and label text at 3, so a
// button's text lies above its face. TextButton and IconButton both go through Panel for the face
// and MakeButton for the click and the pressed look. Canvas makes the root that the card and its
// contents are then added to.
GameObject& Panel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite,
                  Color color, int order) {
  GameObject& object = UiKit::Object(engine, name, &parent, {at.x, at.y, 0});
  UiKit::Picture(engine, object, size, sprite, color, kLayer, order);
  return object;
}

TextLabel& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float fontSize,
                 const std::string& text, float width) {
  GameObject& object = UiKit::Object(engine, name, &parent, {at.x, at.y, 0});
  // The box is one line high, 1.3 times the font, so size 50 gives 65; there is no way to pass a
  // taller box for several lines.
  TextLabel& label = UiKit::Label(object, {width, fontSize * 1.3f}, fontSize, Color::White(), kLayer, 3);
  label.text = text;
  return label;
}

// Recurses through the children, so a whole menu moves with one call on its root; orders are left
// alone.
void MoveToLayer(GameObject& object, const char* layer) {
  for (Drawable* drawable : object.drawables()) drawable->sortingLayer = layer;
  for (GameObject* child : object.children()) MoveToLayer(*child, layer);
}

void MakeButton(GameObject& object, std::function<void()> action) {
  UiKit::OnClick(object, std::move(action));
  object.AddComponent<PressedLook>();
}

GameObject& TextButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Color color,
                       const std::string& text, std::function<void()> action, Vec2 size) {
  GameObject& button = Panel(engine, parent, name, at, size, art::kPanel, color, 1);
  MakeButton(button, std::move(action));
  // Half the button's height, or less when a long label would not fit its width otherwise.
  const float letters = static_cast<float>(std::max<std::size_t>(text.size(), 1));
  // On the default 380 by 110 face, "Restart" has 7 letters: 340 / 4.34 is about 78, so the half
  // height of 55 wins. With 14 letters 340 / 8.68, about 39, wins instead.
  const float fontSize = std::min(size.y * 0.5f, (size.x - 40) / (0.62f * letters));
  Label(engine, button, name + " Text", {0, 0}, fontSize, text, size.x - 40);
  return button;
}

GameObject& IconButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float size,
                       const char* icon, std::function<void()> action) {
  GameObject& button = Panel(engine, parent, name, at, {size, size}, icon, Color::White(), 2);
  MakeButton(button, std::move(action));
  return button;
}

GameObject& Canvas(Engine& engine, GameObject* parent, const std::string& name, GameObject*& dim, float dimAlpha,
                   const Vec3* viewCentre, const Vec2* viewSize) {
  Bounds view;
  // The view box counts only when centre and size are both given.
  if (viewCentre && viewSize) view = {*viewCentre, {viewSize->x, viewSize->y, 0}};
  else view = Utilities::OrthographicBounds();
  GameObject& root = engine.CreateObject(name, parent);
  root.setPosition({view.center.x, view.center.y, 0});
  root.setLocalScale({0.01f, 0.01f, 0.01f});
  // The factor of 100 cancels the root's scale of 0.01, so the root covers the view exactly while
  // its children use units a hundred times finer.
  root.AddComponent<Rectangle>().setSize(view.size.x * 100, view.size.y * 100);
  root.AddComponent<SoundButton>();  // every button of the screen clicks
  dim = &Panel(engine, root, "Dim", {0, 0}, {view.size.x * 100, view.size.y * 100}, art::kWhite, {0, 0, 0, dimAlpha});
  return root;
}

}  // namespace gridfall::ScreenKit
