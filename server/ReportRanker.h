// The one step that turns a score report into a ranked score: the replay is played again, and only
// what it proves reaches the board. The server runs it inline, the verifier workers from the stream.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "server/ApiResponse.h"
#include "server/Store.h"
#include "server/Tickets.h"

namespace gridfall::server {

// A report whose sender is known: the authenticated player and the body as the client sent it.
struct ScoreReport {
  std::string player;
  // The key the answer is kept under, so that the report ranks once however often it comes: the
  // client's id, or "" when the report carries none and may rank again.
  std::string reportId;
  nlohmann::json body;
};

class ReportRanker {
 public:
  using Log = std::function<void(const std::string&)>;

  // 200 with {"board","score","best","improved","rank","ranked","unticketed"}, or 422 with the code
  // of what the report lacks (invalid_board, invalid_score, a refused replay, ticket or daily board);
  // a refusal is logged. Tickets are read with `tickets`; `now` (seconds since 1970) decides which
  // daily boards are open and which tickets have expired. Store failures throw.
  static ApiResponse Rank(Store& store, const Tickets& tickets, const ScoreReport& report, std::int64_t now,
                          const Log& log);
};

}  // namespace gridfall::server
