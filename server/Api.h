// The HTTP JSON API of gridfall-server as plain functions: a request in, a response out, no sockets.
//
//   GET  /api/health                     {"ok":true} when the store answers, else 503 store_unavailable
//   POST /api/players                    {"name"} -> 201 {"player","name","token"}; the token is shown once
//   POST /api/tickets         (token)    {"board"} -> 201 {"ticket","board","seed"}: the deal of one game;
//                                        "daily" answers the day's board "daily-YYYY-MM-DD" and its seed
//   POST /api/scores          (token)    {"board","score","replay"[,"ticket"][,"id"]} -> {"board","score","best",
//                                        "improved","rank","ranked","unticketed"}; ranks only a score the
//                                        replay makes again, on a daily board only the day's first attempt
//   GET  /api/leaderboards/BOARD?limit=N [token] -> {"board","total","entries":[{"rank","player","name",
//                                        "score"[,"unticketed":true]}],"me":row or null}; "me" only when a
//                                        token is sent
//   GET  /api/config                     the configuration object, as the operator's file holds it
//   GET  /metrics            [token]     the counters in the Prometheus text format; when the operator
//                                        set a metrics token, only for "Authorization: Bearer" that token
//
// The token travels as "Authorization: Bearer TOKEN". Every error is {"error":CODE,"message":TEXT}
// with its status: 400 malformed_body or invalid_limit, 401 unauthorized, 404 unknown_board or
// not_found, 413 body_too_large, 422 invalid_name, invalid_board, invalid_score or a refused replay
// (replay_required, invalid_replay, wrong_board, illegal_move, unfinished_replay, score_mismatch), a refused
// ticket or deal (invalid_ticket, ticket_mismatch, ticket_used, wrong_seed) or daily_closed, 429 rate_limited
// (with Retry-After), 503 store_unavailable. A request that fails changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/ApiRequest.h"
#include "server/ApiResponse.h"
#include "server/Metrics.h"
#include "server/RateLimit.h"
#include "server/RemoteConfigFile.h"
#include "server/ReportRanker.h"
#include "server/Store.h"
#include "server/Tickets.h"

namespace gridfall::server {

class Api {
 public:
  using Log = std::function<void(const std::string&)>;
  // Seconds since 1970: the tickets' issue times and the daily boards' days.
  using Clock = std::function<std::int64_t()>;

  // Where an authenticated score report goes to be verified and ranked; the answer is the client's.
  using ReportPath = std::function<ApiResponse(const ScoreReport&)>;

  Api(Store& store, RemoteConfigFile& config, RateLimit& byToken, RateLimit& byAddress, Metrics& metrics, Log log);

  // Reports are verified on the request's own thread unless a path is set here (the Redis stream).
  void SendReportsTo(ReportPath path);

  // Routes a request to its function. A store that fails becomes 503 and never takes the server down.
  ApiResponse Handle(const ApiRequest& request);

  // Tickets are signed with a key of this process's own unless one is given, before serving.
  void UseTicketKey(std::string key);
  // From then on a ticket is asked for in vain (503), and games report unticketed.
  void DealNoTickets() { dealTickets_ = false; }
  void UseClock(Clock clock);

  ApiResponse Health(const ApiRequest& request);
  ApiResponse Config(const ApiRequest& request);
  ApiResponse Register(const ApiRequest& request);
  ApiResponse IssueTicket(const ApiRequest& request);
  ApiResponse ReportScore(const ApiRequest& request);
  ApiResponse ReadBoard(const ApiRequest& request, const std::string& board);
  ApiResponse MetricsText(const ApiRequest& request);
  // From now on /metrics answers only a request that carries `token` as its bearer (401 otherwise).
  void RequireMetricsToken(const std::string& token);

  static ApiResponse NotFound();
  static ApiResponse BodyTooLarge();
  // True for the paths the API answers; everything else may be a static file.
  static bool IsApiPath(const std::string& path);
  // The route's pattern for the metrics ("/api/leaderboards/{board}"), or "other".
  static std::string RouteOf(const std::string& path);

 private:
  ApiResponse Route(const ApiRequest& request);
  // Checks the limits of the address and of the token (if any); the 429 answer when one is spent.
  std::optional<ApiResponse> Refuse(const ApiRequest& request, const std::string& tokenHash);
  static ApiResponse RateLimited(const RateLimit& limit);

  Store& store_;
  RemoteConfigFile& config_;
  RateLimit& byToken_;
  RateLimit& byAddress_;
  Metrics& metrics_;
  Log log_;
  ReportPath reports_;
  std::string metricsTokenHash_;  // empty: /metrics is open
  std::unique_ptr<Tickets> tickets_;
  bool dealTickets_ = true;
  Clock now_;
};

}  // namespace gridfall::server
