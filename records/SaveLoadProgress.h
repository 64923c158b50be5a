// Reads and writes the saved-games file "progress.gd" in the persistent data directory.
#pragma once

#include <cstdint>

#include "records/GameMode.h"
#include "records/ProgressData.h"

namespace gridfall {

class SaveLoadProgress {
 public:
  static constexpr const char* fileName = "progress.gd";

  // The saved games in the file; none at all when there is no file or it cannot be decoded.
  static ProgressData LoadGame();
  // Writes the whole shared record (loading it first if needed), behind the game when the saves
  // are set to go behind (PersistentFiles::SetSavesBehind). False when the file could not be
  // replaced, in which case the previous file is still there.
  static bool SaveGame();
  // Writes the file that keeps `mode`'s saved game: the daily file for a daily mode, else "progress.gd".
  static bool SaveGameOf(GameMode mode);
  // Returns once every save asked so far is on the disk. A game over waits here, so that no kill
  // after the player has seen the game end can bring it back.
  static void FinishSaves();
  // The same without the wait, for a frame that must not block: a mark of the saves asked so far,
  // and whether they are all on the disk.
  static std::uint64_t SavesMark();
  static bool SavedUpTo(std::uint64_t mark);
};

}  // namespace gridfall
