// Generates every sprite and sound of the game in code and registers them under their resource paths.
#pragma once

namespace gridfall {

class Resources;

class ArtLibrary {
 public:
  // Sprites of the six skins and the interface; deterministic, the same pixels on every run.
  static void RegisterSprites(Resources& resources);
  // Sound clips and music; deterministic as well.
  static void RegisterSounds(Resources& resources);
};

}  // namespace gridfall
