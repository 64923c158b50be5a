// The replay of each mode's saved game, in a file of its own beside the saved games: the saved-games
// file keeps its exact format, and a game saved without a replay simply resumes unverifiable.
#pragma once

#include <optional>
#include <string>

#include "grid/core/Replay.h"
#include "records/GameMode.h"

namespace gridfall {

class ReplayFile {
 public:
  // "progress-classic.replay", "progress-bomb.replay" or "progress-hard.replay".
  static std::string FileNameOf(GameMode mode);
  // Written the way the saved games are, so it lands right after the save it goes with. None leaves
  // the file empty: the saved game, if any, has no replay.
  static bool Save(GameMode mode, const Replay* replay);
  // The mode's replay, or none when there is no file, it is empty or it does not parse.
  static std::optional<Replay> Load(GameMode mode);
};

}  // namespace gridfall
