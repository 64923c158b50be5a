// One skin's cell sprites, loaded all seven at once on the first request and kept for the process.
#include "presentation/SkinData.h"

#include <cassert>

#include "platform/Engine.h"

namespace gridfall {

SpritePtr SkinData::GetBlockSprite(int index) {
  assert(index >= 0 && index < 7 && "cells carry colour indices 0 to 6");
  if (!sprites) {
    // A missing resource stays absent in the cache: it is not looked up again.
    Resources& resources = Engine::Active()->resources();
    sprites.emplace();
    for (int i = 0; i < 7; ++i) (*sprites)[i] = resources.LoadSprite(folderName + blockName + "/" + std::to_string(i + 1));
  }
  return (*sprites)[index];
}

}  // namespace gridfall
