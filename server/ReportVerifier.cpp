// The replay check of a score report, with the same rules library the game plays with and no engine.
#include "server/ReportVerifier.h"

#include "grid/core/Replay.h"
#include "grid/core/ReplayVerifier.h"
#include "records/ModeTable.h"
#include "server/DailyBoards.h"

namespace gridfall::server {

std::string ReportVerifier::BoardOfMode(int mode) { return ModeTable::Of(static_cast<GameMode>(mode)).serverBoard; }

ReportVerifier::Result ReportVerifier::Verify(const std::string& board, std::int64_t claimedScore,
                                              const std::string& replay) {
  Result result;
  const auto refuse = [&result](const char* code, std::string reason) {
    result.refusal = Refusal{code, std::move(reason)};
    return result;
  };
  // A score with nothing to prove it would rank unchecked, so it does not rank at all.
  if (replay.empty()) return refuse("replay_required", "the report needs the game's replay");
  std::string whyNot;
  const std::optional<Replay> parsed = Replay::FromBase64(replay, &whyNot);
  if (!parsed) return refuse("invalid_replay", "the replay does not parse: " + whyNot);
  result.seed = parsed->seed;
  result.offset = parsed->offset;
  const std::string played = BoardOfMode(static_cast<int>(parsed->mode));
  const std::string rules = DailyBoards::IsDailyBoard(board) ? BoardOfMode(static_cast<int>(GameMode::Classic)) : board;
  if (played != rules) return refuse("wrong_board", "the replay is a " + played + " game, not a " + board + " one");

  const ReplayedGame game = ReplayGame(*parsed);
  result.score = game.state.pointsScored;
  if (game.refusal) return refuse("illegal_move", "the replay holds a move that is not legal: " + *game.refusal);
  if (!game.state.over) return refuse("unfinished_replay", "the replay stops before its game is over");
  if (claimedScore != result.score)
    return refuse("score_mismatch", "the claimed score " + std::to_string(claimedScore) +
                                        " is not the replayed score " + std::to_string(result.score));
  return result;
}

}  // namespace gridfall::server
