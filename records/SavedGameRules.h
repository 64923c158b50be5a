// What a saved game must hold to be resumed: values the games can show and play, not just a sound stream.
#pragma once

#include "records/GameProgressGrid.h"
#include "records/GameProgressTumble.h"
#include "records/ProgressData.h"

namespace gridfall {

class SavedGameRules {
 public:
  static constexpr int kColourCount = 7;   // colour indices 0..6
  static constexpr int kMaximumBombCount = 9;
  static constexpr int kPlacementsPerBomb = 5;

  // Colours 0..6, bomb counts 0..9, a bomb counter below 5, and tray pieces of at least one cell.
  static bool IsPlayable(const GameProgressGrid& save);
  // Colours 0..6 and no bombs in the well.
  static bool IsPlayable(const GameProgressTumble& save);
  // A saved game whose values no game can show is dropped alone: the other modes keep theirs.
  static void DropUnplayable(ProgressData& record);
};

}  // namespace gridfall
