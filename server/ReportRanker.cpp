// Checks a report's board, score and replay, then ranks the replayed score and keeps the answer.
#include "server/ReportRanker.h"

#include "records/ModeTable.h"
#include "server/LeaderboardRules.h"
#include "server/ReportVerifier.h"

namespace gridfall::server {

using nlohmann::json;

ApiResponse ReportRanker::Rank(Store& store, const ScoreReport& report, const Log& log) {
  const json& body = report.body;
  const auto board = body.find("board");
  if (board == body.end() || !board->is_string() || !LeaderboardRules::IsKnownBoard(board->get<std::string>())) {
    return ApiResponse::Error(422, "invalid_board", "the board must be one of " + ModeTable::ServerBoardList());
  }
  const auto score = body.find("score");
  if (score == body.end() || !score->is_number_integer() ||
      (score->is_number_unsigned() && score->get<std::uint64_t>() > LeaderboardRules::kMaxScore) ||
      !LeaderboardRules::IsScoreInRange(score->get<std::int64_t>())) {
    return ApiResponse::Error(
        422, "invalid_score",
        "the score must be a whole number from 0 to " + std::to_string(LeaderboardRules::kMaxScore));
  }
  // The score that ranks is the one the replay makes again; a report it does not prove is refused.
  const auto replay = body.find("replay");
  const auto checked =
      replay != body.end() && !replay->is_string()
          ? ReportVerifier::Result{0, ReportVerifier::Refusal{"invalid_replay", "the replay must be base64 text"}}
          : ReportVerifier::Verify(board->get<std::string>(), score->get<std::int64_t>(),
                                   replay == body.end() ? std::string() : replay->get<std::string>());
  if (!checked.ok()) {
    if (log)
      log("score refused: player " + report.player + ", " + checked.refusal->code + ": " + checked.refusal->reason);
    return ApiResponse::Error(422, checked.refusal->code, checked.refusal->reason);
  }
  const auto value = checked.score;
  const auto outcome = store.ReportScore(board->get<std::string>(), report.player, value);
  const json answer{{"board", board->get<std::string>()},
                    {"score", value},
                    {"best", outcome.best},
                    {"improved", outcome.improved},
                    {"rank", outcome.rank}};
  if (report.reportId.empty()) return ApiResponse::Json(200, answer);
  return ApiResponse::Json(200, json::parse(store.KeepAnswer(report.player, report.reportId, answer.dump())));
}

}  // namespace gridfall::server
