// Replays a grid game with no engine and says whether the score claimed for it is the one it made.
#pragma once

#include <optional>
#include <string>

#include "grid/core/GridState.h"
#include "grid/core/Replay.h"

namespace gridfall {

struct ReplayVerdict {
  bool ok = false;
  int score = 0;       // the replayed score, also when refused
  std::string reason;  // why it was refused; empty when ok
};

struct ReplayedGame {
  GridState state;
  std::optional<std::string> refusal;  // the first illegal move, or none
};

// Plays the replay's moves from its start; stops at the first move that is not legal.
ReplayedGame ReplayGame(const Replay& replay);
// Ok only for a replay that plays legally to a game over that scores exactly `claimedScore`.
ReplayVerdict VerifyReplay(const Replay& replay, int claimedScore);
// The same for a replay sent as base64 text; one that does not parse is refused.
ReplayVerdict VerifyReplay(const std::string& base64, int claimedScore);

}  // namespace gridfall
