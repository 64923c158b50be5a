// The kit every scene and template builder uses to make objects, sprites, images, labels and buttons in code.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"

namespace gridfall {

class Button;
class Engine;
class GameObject;
class Image;
class SpriteRenderer;
class TextLabel;

namespace UiKit {

// An object at a local position with an even scale.
GameObject& Object(Engine& engine, const std::string& name, GameObject* parent, Vec3 at = {}, float scale = 1);
// A sprite from the resources, drawn on `layer` at `order`.
SpriteRenderer& Sprite(Engine& engine, GameObject& object, const char* path, const char* layer, int order,
                       Color color = Color::White());
// An interface image of `size` in canvas units.
Image& Picture(Engine& engine, GameObject& object, Vec2 size, const char* path, Color color, const char* layer,
               int order = 0);
// An interface label of `size` in canvas units, with no text yet.
TextLabel& Label(GameObject& object, Vec2 size, float fontSize, Color color, const char* layer, int order = 0);
// A label whose letters shade from `top` to `bottom`.
void Gradient(TextLabel& label, Color top, Color bottom);
// Makes the object a button running `action` on each click.
Button& OnClick(GameObject& object, std::function<void()> action);

}  // namespace UiKit

}  // namespace gridfall
