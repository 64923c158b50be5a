// The grid game's templates: a cell, a piece, the burst of a cleared cell, and the bomb resource.
#pragma once

#include "platform/Prefab.h"

namespace gridfall {

class Engine;

class GridPrefabs {
 public:
  // A cell: a sprite on the "Block" layer and a Tile.
  static Prefab TilePrefab();
  // A piece: a Block (cloning TilePrefab for its cells) and a box touch area.
  static Prefab BlockPrefab();
  // The small burst shown on every cleared cell.
  static Prefab ParticleExplosionPrefab();
  // Registers the bomb template under the resource path "Bomb": the bomb with its count label and
  // its inactive "BombWarning" child, whose "isExploded" animation ends in BombWarning::didExploded.
  static void RegisterBomb(Engine& engine);
};

}  // namespace gridfall
