// Which reports rank: the replay proves the score, the deal is the ticket's (or the day's offline
// one), a ticket ranks once and a daily board takes one attempt a player a day; then the store's write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/ReportVerifier.h"
#include "server/Store.h"
#include "server/Tickets.h"

namespace gridfall::server {

// A report's fields, already checked for their kinds and ranges.
struct CheckedReport {
  std::string playerId;
  std::string board;  // a known board
  std::int64_t claimedScore = 0;
  std::string replay;  // base64; empty when the report carried none
  std::string ticket;  // empty for a game the server did not deal
};

// What a report left on its board.
struct RankedReport {
  std::int64_t score = 0;  // the replayed score
  std::int64_t best = 0;   // the player's best on the board afterwards (0 when none)
  bool improved = false;
  int rank = 0;  // the player's rank afterwards (0 when not on the board)
  bool ranked = false;
  bool unticketed = false;
};

class RankingRules {
 public:
  struct Result {
    std::optional<ReportVerifier::Refusal> refusal;
    RankedReport report;
    bool ok() const { return !refusal; }
  };

  RankingRules(Store& store, const Tickets& tickets);

  // Refuses a report the replay does not prove, whose ticket is not the player's for this board and
  // deal or was used, or whose daily board is closed; otherwise ranks it, or on a daily board only
  // the player's one attempt of the day. `now` is in seconds since 1970.
  Result VerifyAndRank(const CheckedReport& report, std::int64_t now) const;

 private:
  std::optional<ReportVerifier::Refusal> CheckDeal(const CheckedReport& report, const ReportVerifier::Result& replayed,
                                                   std::int64_t now, std::optional<Ticket>& ticket) const;

  Store& store_;
  const Tickets& tickets_;
};

}  // namespace gridfall::server
