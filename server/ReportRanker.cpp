// Checks a report's board, score and replay, then ranks the replayed score and keeps the answer.
#include "server/ReportRanker.h"

#include "server/LeaderboardRules.h"
#include "server/RankingRules.h"

namespace gridfall::server {

using nlohmann::json;

// Turns one report into an HTTP answer in three stages. First the board and the score are checked
// for type and range, then `RankingRules` checks the replay and ticket and ranks what they prove,
// and last the outcome is built as JSON. `checked` collects a refusal from either the type checks
// here or the rules, so they all leave through the same logged 422. A report with an id has its
// answer stored through `KeepAnswer` before it is returned.
ApiResponse ReportRanker::Rank(Store& store, const Tickets& tickets, const ScoreReport& report, std::int64_t now,
                               const Log& log) {
  const json& body = report.body;
  const auto board = body.find("board");
  if (board == body.end() || !board->is_string() || !LeaderboardRules::IsKnownBoard(board->get<std::string>())) {
    return ApiResponse::Error(422, "invalid_board", "the board must be one of " + LeaderboardRules::BoardList());
  }
  const auto score = body.find("score");
  // The order of these tests matters: `get` would throw on a string, and a large unsigned value is
  // compared before it is narrowed to int64. A number written as 12.0 is a float in JSON terms and
  // is refused.
  if (score == body.end() || !score->is_number_integer() ||
      (score->is_number_unsigned() && score->get<std::uint64_t>() > LeaderboardRules::kMaxScore) ||
      !LeaderboardRules::IsScoreInRange(score->get<std::int64_t>())) {
    return ApiResponse::Error(
        422, "invalid_score",
        "the score must be a whole number from 0 to " + std::to_string(LeaderboardRules::kMaxScore));
  }
  // The score that ranks is the one the replay makes again; a report it does not prove is refused.
  const auto replay = body.find("replay");
  const auto ticket = body.find("ticket");
  RankingRules::Result checked;
  if (replay != body.end() && !replay->is_string()) {
    checked.refusal = ReportVerifier::Refusal{"invalid_replay", "the replay must be base64 text"};
  } else if (ticket != body.end() && !ticket->is_string()) {
    checked.refusal = ReportVerifier::Refusal{"invalid_ticket", "the ticket must be the text the server dealt"};
  } else {
    // A missing replay or ticket goes on as an empty string, so it is the rules that decide
    // whether the report can do without it.
    const CheckedReport fields{report.player, board->get<std::string>(), score->get<std::int64_t>(),
                               replay == body.end() ? std::string() : replay->get<std::string>(),
                               ticket == body.end() ? std::string() : ticket->get<std::string>()};
    checked = RankingRules(store, tickets).VerifyAndRank(fields, now);
  }
  if (!checked.ok()) {
    if (log)
      log("score refused: player " + report.player + ", " + checked.refusal->code + ": " + checked.refusal->reason);
    return ApiResponse::Error(422, checked.refusal->code, checked.refusal->reason);
  }
  const RankedReport& ranked = checked.report;
  const json answer{{"board", board->get<std::string>()}, {"score", ranked.score}, {"best", ranked.best},
                    {"improved", ranked.improved},        {"rank", ranked.rank},   {"ranked", ranked.ranked},
                    {"unticketed", ranked.unticketed}};
  if (report.reportId.empty()) return ApiResponse::Json(200, answer);
  // What `KeepAnswer` returns is sent, not `answer`: if the id already has an answer,
  // `SqliteStore` gives back that first one.
  return ApiResponse::Json(200, json::parse(store.KeepAnswer(report.player, report.reportId, answer.dump())));
}

}  // namespace gridfall::server
