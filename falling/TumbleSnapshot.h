// Builds a saved falling-block game from the live one (the records cannot know the well).
#pragma once

#include "records/GameProgressTumble.h"

namespace gridfall {

class GameManager;

class TumbleSnapshot {
 public:
  // The locked cells, the falling piece's kind and origin cell, the preview's kind, score and rows.
  static GameProgressTumble GetGameProgress(const GameManager& gameManager);
};

}  // namespace gridfall
