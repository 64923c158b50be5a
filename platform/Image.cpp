// Interface images: a sprite or plain colour over the object's rectangle.
#include "platform/Image.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

void Image::AppendItems(std::vector<DrawItem>& items) const {
  DrawItem& item = items.emplace_back();
  Rectangle::ElementCorners(gameObject(), WorldMatrix(), item.corners);
  item.sprite = sprite.get();
  item.color = color;
  if (sprite && sprite->sliceBorder > 0)
    item.sliceBorder = sprite->sliceBorder * sliceScale * std::fabs(gameObject().lossyScale().x);
}

}  // namespace gridfall
