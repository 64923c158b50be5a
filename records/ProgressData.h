// The saved games: one per grid mode and one falling-block game, each none when there is nothing to resume.
#pragma once

#include <memory>

#include "records/GameProgressGrid.h"
#include "records/GameProgressTumble.h"

namespace gridfall {

class ProgressData {
 public:
  // Saved games are objects the games hold on to and update (a magic hat replaces the tray of the
  // current one), hence shared pointers; none means the mode has no saved game.
  std::shared_ptr<GameProgressGrid> progressClassic;
  std::shared_ptr<GameProgressGrid> progressBomb;
  std::shared_ptr<GameProgressGrid> progressHard;
  std::shared_ptr<GameProgressTumble> progressTumble;
  // Not in "progress.gd": the daily game is kept in the daily file (records/DailyRecord.h).
  std::shared_ptr<GameProgressGrid> progressDaily;

  // The shared record: loaded from "progress.gd" on the first call and kept for the whole process.
  static ProgressData& getSharedProgressData();
  // Forgets the shared record, so that the next call loads it again. Only tests call this.
  static void ResetSharedForTests();

  // Compares the saved games by content, not by identity.
  friend bool operator==(const ProgressData& a, const ProgressData& b);

 private:
  static std::unique_ptr<ProgressData> sharedProgressData;
};

}  // namespace gridfall
