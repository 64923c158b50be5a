// A score report that carries its game's replay is replayed here, with the grid's own rules.
#pragma once

#include <cstdint>
#include <string>

namespace gridfall::server {

struct ScoreCheck {
  bool ok = false;
  std::int64_t score = 0;  // the replayed score, the one to rank
  std::string reason;      // why the report is refused
};

class ScoreVerification {
 public:
  // Replays `replay` (base64) as a game of `board` ("classic", "bomb" or "hard"): ok only when it
  // parses, is a game of that board, plays legally to its end and scores exactly `claimedScore`.
  static ScoreCheck Check(const std::string& board, const std::string& replay, std::int64_t claimedScore);
};

}  // namespace gridfall::server
