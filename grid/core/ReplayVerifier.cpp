// The replay verifier: the grid's own turn, played move by move from the replay's seed.
#include "grid/core/ReplayVerifier.h"

namespace gridfall {

ReplayedGame ReplayGame(const Replay& replay) {
  ReplayedGame game;
  // The draws are positioned before StartGame, so that anything drawn from the start of the game
  // onwards comes from the replay's own sequence.
  game.state.random.SeekTo(replay.seed, replay.offset);
  GridRules::StartGame(game.state, replay.mode, replay.hats);
  for (std::size_t i = 0; i < replay.moves.size(); ++i)
    if (auto illegal = GridRules::Play(game.state, replay.moves[i])) {
      // Moves are numbered from 1 here. The state is returned as it stood at the stop, which is
      // how VerifyReplay can report a score for a refused game too.
      game.refusal = "move " + std::to_string(i + 1) + ": " + *illegal;
      break;
    }
  return game;
}

ReplayVerdict VerifyReplay(const Replay& replay, int claimedScore) {
  const ReplayedGame game = ReplayGame(replay);
  ReplayVerdict verdict;
  verdict.score = game.state.pointsScored;
  // The first failing test gives the reason, so a wrong score is reported only for a game that
  // played legally to its end.
  if (game.refusal)
    verdict.reason = *game.refusal;
  else if (!game.state.over)
    verdict.reason = "the replay stops before its game is over";
  else if (claimedScore != verdict.score)
    verdict.reason = "the claimed score " + std::to_string(claimedScore) + " is not the replayed score " +
                     std::to_string(verdict.score);
  verdict.ok = verdict.reason.empty();
  return verdict;
}

ReplayVerdict VerifyReplay(const std::string& base64, int claimedScore) {
  std::string whyNot;
  const std::optional<Replay> replay = Replay::FromBase64(base64, &whyNot);
  // No game was played, so the score is 0.
  if (!replay) return {false, 0, "the replay does not parse: " + whyNot};
  return VerifyReplay(*replay, claimedScore);
}

}  // namespace gridfall
