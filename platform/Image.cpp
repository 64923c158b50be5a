// Interface images: a sprite or plain colour over the object's rectangle.
#include "platform/Image.h"

#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

void Image::AppendItems(std::vector<DrawItem>& items) const {
  DrawItem& item = items.emplace_back();
  const Mat4 world = WorldMatrix();
  if (const Rectangle* rectangle = gameObject().rectangle()) {
    Rectangle::CornersOf(world, rectangle->offsetMin, rectangle->offsetMax, item.corners);
  } else {
    // Without a rectangle the image takes the size a fresh rectangle would have.
    const Rectangle fresh;
    Rectangle::CornersOf(world, fresh.offsetMin, fresh.offsetMax, item.corners);
  }
  item.sprite = sprite.get();
  item.color = color;
}

}  // namespace gridfall
