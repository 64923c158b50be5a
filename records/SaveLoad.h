// Reads and writes the player record file "savedGames.gd" in the persistent data directory.
#pragma once

#include "records/GameData.h"

namespace gridfall {

class SaveLoad {
 public:
  static constexpr const char* fileName = "savedGames.gd";

  // The record in the file; a fresh record when there is no file or it cannot be decoded.
  static GameData LoadGame();
  // Writes the shared record (loading it first if needed). False when the file could not be
  // replaced, in which case the previous file is still there.
  static bool SaveGame();
};

}  // namespace gridfall
