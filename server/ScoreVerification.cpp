// Replays a reported grid game with no engine and compares its score with the claimed one.
#include "server/ScoreVerification.h"

#include <limits>

#include "grid/core/ReplayVerifier.h"

namespace gridfall::server {

namespace {

GameMode ModeOfBoard(const std::string& board) {
  if (board == "bomb") return GameMode::Bomb;
  if (board == "hard") return GameMode::Hard;
  return GameMode::Classic;
}

}  // namespace

ScoreCheck ScoreVerification::Check(const std::string& board, const std::string& replay, std::int64_t claimedScore) {
  std::string whyNot;
  const std::optional<Replay> parsed = Replay::FromBase64(replay, &whyNot);
  if (!parsed) return {false, 0, "the replay does not parse: " + whyNot};
  if (EffectiveMode(parsed->mode) != ModeOfBoard(board))
    return {false, 0, "the replay is not a game of the " + board + " board"};
  // A game's score is an int32; a claim past it cannot be the replayed one.
  const bool fits = claimedScore <= std::numeric_limits<int>::max();
  const ReplayVerdict verdict = VerifyReplay(*parsed, fits ? static_cast<int>(claimedScore) : -1);
  if (verdict.ok) return {true, verdict.score, ""};
  return {false, verdict.score, verdict.reason};
}

}  // namespace gridfall::server
