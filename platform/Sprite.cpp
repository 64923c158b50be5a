// Sprites: each new one gets an id of its own, so a backend can cache its texture by id.
#include "platform/Sprite.h"

#include <atomic>

namespace gridfall {

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, float pixelsPerUnit) {
  static std::atomic<std::uint64_t> lastId{0};
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->width = width > 0 ? width : 0;
  sprite->height = height > 0 ? height : 0;
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  sprite->rgba.assign(static_cast<std::size_t>(sprite->width) * sprite->height * 4, 0);
  sprite->id = ++lastId;
  return sprite;
}

}  // namespace gridfall
