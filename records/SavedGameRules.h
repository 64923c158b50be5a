// What a saved game must hold to be resumed: values the games can show and play, not just a sound stream.
#pragma once

#include "records/GameProgressGrid.h"
#include "records/GameProgressTumble.h"
#include "records/ProgressData.h"

namespace gridfall {

class SavedGameRules {
 public:
  static constexpr int kColourCount = 7;  // colour indices 0..6
  static constexpr int kMaximumBombCount = 9;
  static constexpr int kPlacementsPerBomb = 5;
  // More than one placement can ever earn: a piece's cells, twenty lines at once, and every cell of
  // the board a cleared bomb of count 9 (10 points a count).
  static constexpr int kMostPointsOfOnePlacement = 10000;

  // Colours 0..6, bomb counts 0..9, a bomb counter below 5, tray pieces of at least one cell, and a
  // score from 0 up to one placement short of the int32 limit.
  static bool IsPlayable(const GameProgressGrid& save);
  // Colours 0..6, no bombs in the well, and no negative score or row count.
  static bool IsPlayable(const GameProgressTumble& save);
  // A saved game whose values no game can show is dropped alone: the other modes keep theirs.
  static void DropUnplayable(ProgressData& record);
};

}  // namespace gridfall
