// The order of a report's checks: the board is open, the replay proves the score, the deal is the
// ticket's (or the day's offline one), the ticket's one use; then the board is written.
#include "server/RankingRules.h"

#include "grid/core/DailySeed.h"
#include "server/DailyBoards.h"

namespace gridfall::server {

namespace {

using Refusal = ReportVerifier::Refusal;

// A ticket's use is remembered a day past its lifetime, so clocks a little apart cannot reopen it.
constexpr std::int64_t kTicketUseSeconds = Tickets::kLifetimeSeconds + 86400;

}  // namespace

RankingRules::RankingRules(Store& store, const Tickets& tickets) : store_(store), tickets_(tickets) {}

std::optional<Refusal> RankingRules::CheckDeal(const CheckedReport& report, const ReportVerifier::Result& replayed,
                                               std::int64_t now, std::optional<Ticket>& ticket) const {
  const auto date = DailyBoards::DateOf(report.board);
  if (report.ticket.empty()) {
    // An offline daily game must still be the day's deal, or anyone could shop for one.
    if (date && (replayed.seed != DailySeed::Offline(*date) || replayed.offset != 0))
      return Refusal{"wrong_seed", "the replay is not the deal of " + *date + "'s offline challenge"};
    return std::nullopt;
  }
  std::string whyNot;
  ticket = tickets_.Read(report.ticket, now, &whyNot);
  if (!ticket) return Refusal{"invalid_ticket", whyNot};
  if (ticket->player != report.playerId) return Refusal{"invalid_ticket", "the ticket was dealt to another player"};
  if (ticket->board != report.board)
    return Refusal{"ticket_mismatch", "the ticket is for the board " + ticket->board + ", not " + report.board};
  if (replayed.seed != ticket->seed || replayed.offset != 0)
    return Refusal{"ticket_mismatch", "the replay is not the deal of its ticket"};
  if (date && ticket->seed != tickets_.DailySeed(*date))
    return Refusal{"ticket_mismatch", "the ticket's seed is not the deal of " + *date};
  return std::nullopt;
}

RankingRules::Result RankingRules::VerifyAndRank(const CheckedReport& report, std::int64_t now) const {
  Result result;
  const auto date = DailyBoards::DateOf(report.board);
  if (date && !DailyBoards::IsOpen(report.board, now)) {
    result.refusal =
        Refusal{"daily_closed", "the board " + report.board + " takes reports only on its day and the next"};
    return result;
  }
  const auto replayed = ReportVerifier::Verify(report.board, report.claimedScore, report.replay);
  if (!replayed.ok()) {
    result.refusal = replayed.refusal;
    return result;
  }
  std::optional<Ticket> ticket;
  if ((result.refusal = CheckDeal(report, replayed, now, ticket))) return result;
  // Checked last, so a report refused for another reason leaves its ticket unused.
  if (ticket && !store_.UseTicket(ticket->nonce, kTicketUseSeconds)) {
    result.refusal = Refusal{"ticket_used", "the ticket has ranked a report already"};
    return result;
  }

  RankedReport& out = result.report;
  out.score = replayed.score;
  out.unticketed = !ticket;
  out.ranked = true;
  if (date) {
    // The first daily ticket of the day claimed the attempt when it was issued; without a ticket,
    // the first report claims it now.
    const std::string attempt = ticket ? ticket->nonce : "unticketed-" + Tickets::NewNonce();
    out.ranked = store_.ClaimDailyAttempt(*date, report.playerId, attempt) == attempt;
  }
  if (out.ranked) {
    const ScoreOutcome outcome = store_.RankScore(report.board, report.playerId, out.score, out.unticketed);
    out.best = outcome.best;
    out.improved = outcome.improved;
    out.rank = outcome.rank;
  } else if (const auto row = store_.Rank(report.board, report.playerId)) {
    out.best = row->score;
    out.rank = row->rank;
  }
  return result;
}

}  // namespace gridfall::server
