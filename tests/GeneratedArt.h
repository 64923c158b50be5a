// The game's generated sprites and clips, made once per test program: each test's engine takes a copy.
#pragma once

#include "art/ArtLibrary.h"
#include "platform/Resources.h"

namespace gridfall {

inline const Resources& GeneratedArt() {
  static const Resources art = [] {
    Resources resources;
    ArtLibrary::RegisterSprites(resources);
    ArtLibrary::RegisterSounds(resources);
    return resources;
  }();
  return art;
}

}  // namespace gridfall
