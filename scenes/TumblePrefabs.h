// The templates of the falling-block game: the seven pieces, the well's cells, the countdown label
// and the burst of a vanishing cell.
#pragma once

#include <vector>

#include "platform/Prefab.h"

namespace gridfall {

class TumblePrefabs {
 public:
  // The side of a drawn cell within its pitch of one cell, in the piece's own units.
  static constexpr float kCellFace = 0.54f * 0.94f;

  // Index = piece kind = colour index: I, O (the square, "OShapeBlock"), T, S, Z, J, L. Child 1
  // of each is the cell it turns about.
  static std::vector<Prefab> Pieces();
  static Prefab TilePrefab();            // a locked cell of a resumed game, and the game-over fill
  static Prefab TileBackgroundPrefab();  // an empty position of the well
  static Prefab CountDownPrefab();
  static Prefab ExplosionPrefab();
};

}  // namespace gridfall
