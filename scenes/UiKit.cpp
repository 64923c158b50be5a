// Small builders of scene and interface objects, shared by the scenes and the templates.
#include "scenes/UiKit.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

namespace gridfall::UiKit {

// Creates objects and fits them with sprites, images, labels, colour shading and click handling.
// Callers usually make an object here first, then pass it to one of the other helpers, which add
// components to it and return the main one for further changes. Nothing is kept between calls.
GameObject& Object(Engine& engine, const std::string& name, GameObject* parent, Vec3 at, float scale) {
  GameObject& object = engine.CreateObject(name, parent);
  object.setLocalPosition(at);
  object.setLocalScale({scale, scale, scale});
  return object;
}

SpriteRenderer& Sprite(Engine& engine, GameObject& object, const char* path, const char* layer, int order, Color color) {
  auto& sprite = object.AddComponent<SpriteRenderer>();
  sprite.sprite = engine.resources().LoadSprite(path);
  sprite.sortingLayer = layer;
  sprite.sortingOrder = order;
  sprite.color = color;
  return sprite;
}

// The size lives in the Rectangle and the look in the Image, so later resizing goes through the
// Rectangle.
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

// No engine is needed, as a label loads nothing from the resources here.
TextLabel& Label(GameObject& object, Vec2 size, float fontSize, Color color, const char* layer, int order) {
  object.AddComponent<Rectangle>().setSize(size.x, size.y);
  auto& label = object.AddComponent<TextLabel>();
  label.fontSize = fontSize;
  label.color = color;
  label.sortingLayer = layer;
  label.sortingOrder = order;
  return label;
}

// The label's plain `color` is left as it was.
void Gradient(TextLabel& label, Color top, Color bottom) {
  label.gradient = true;
  label.gradientTop = top;
  label.gradientBottom = bottom;
}

// Each call adds another Button; to run a second action on the same button, add it to the one
// returned.
Button& OnClick(GameObject& object, std::function<void()> action) {
  auto& button = object.AddComponent<Button>();
  button.AddClickHandler(std::move(action));
  return button;
}

}  // namespace gridfall::UiKit
