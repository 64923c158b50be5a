// One skin's cell sprites, loaded all seven at once on the first request and kept until a reset.
#include "presentation/SkinData.h"

#include <cassert>

#include "platform/Engine.h"

namespace gridfall {

SpritePtr SkinData::GetBlockSprite(int index) {
  assert(index >= 0 && index < kColourCount && "cells carry colour indices 0 to 6");
  if (!sprites) {
    Engine* engine = Engine::Active();
    if (!engine) return nullptr;  // nothing to load from, and nothing kept
    // A missing resource stays absent in the cache: it is not looked up again.
    const Resources& resources = engine->resources();
    sprites.emplace();
    for (int i = 0; i < kColourCount; ++i)
      (*sprites)[i] = resources.LoadSprite(folderName + blockName + "/" + std::to_string(i + 1));
  }
  return (*sprites)[index];
}

}  // namespace gridfall
