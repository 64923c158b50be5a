// Sprite drawing: the sprite's size in scene units, centred on the object and carried by its transform.
#include "platform/SpriteRenderer.h"

#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

Vec2 SpriteRenderer::drawnSize() const {
  if (!sprite) return {};
  const Vec2 size = sprite->size();
  const Vec3 scale = gameObject().lossyScale();
  return {size.x * scale.x, size.y * scale.y};
}

void SpriteRenderer::AppendItems(std::vector<DrawItem>& items) const {
  if (!sprite) return;
  DrawItem& item = items.emplace_back();
  const Vec2 half = sprite->size() * 0.5f;
  Rectangle::CornersOf(WorldMatrix(), {-half.x, -half.y}, half, item.corners);
  item.sprite = sprite.get();
  item.color = color;
}

}  // namespace gridfall
