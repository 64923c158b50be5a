// Checks a score report against its replay: the game is played again with the grid's own rules and
// only the score it makes there may rank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gridfall::server {

class ReportVerifier {
 public:
  // Why a report was refused: a stable code for programs and a sentence for people.
  struct Refusal {
    std::string code;
    std::string reason;
  };
  struct Result {
    std::int64_t score = 0;  // the replayed score: the one that ranks
    // Where the replay's draws start, for the checks of who dealt the game.
    std::uint64_t seed = 0;
    std::uint64_t offset = 0;
    std::optional<Refusal> refusal;
    bool ok() const { return !refusal; }
  };

  // The board a replay of `board` must have been played in: the one its mode reports to (a daily
  // board's games play Classic).
  static std::string BoardOfMode(int mode);
  // `replay` is the report's base64 text; empty means the report carried none, which never ranks.
  static Result Verify(const std::string& board, std::int64_t claimedScore, const std::string& replay);
};

}  // namespace gridfall::server
