// The routes of the API, the checks every request passes and the JSON errors.
#include "server/Api.h"

#include <openssl/crypto.h>
#include <cctype>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>

#include "records/ModeTable.h"
#include "server/DailyBoards.h"
#include "server/LeaderboardRules.h"
#include "server/ReportRanker.h"
#include "server/Tokens.h"

namespace gridfall::server {

namespace {

using nlohmann::json;

// Answers API requests by matching method and path, then running one handler. Handlers that limit
// traffic do so before they act, and those that need a player look one up by the hash of the
// bearer token. Exceptions that escape a handler are turned into a 503 at the outer entry. The
// store, both limits and the ticket maker are shared by all requests, and the setters replace
// members without a lock, so they belong before serving starts.
const std::string kBoardPrefix = "/api/leaderboards/";

// What a body turned out to be. A number beyond any double (1e400) is well-formed JSON that no
// parser can hold, so it is told apart from text that is not JSON at all.
enum class BodyKind { Object, Malformed, NumberTooLarge };

// Valid JSON that is not an object, such as [1], counts as malformed too. The out_of_range catch
// must stay first: it derives from json::exception, which would otherwise swallow it and hide the
// 1e400 case.
BodyKind ParseObject(const std::string& text, json& out) {
  try {
    out = json::parse(text);
  } catch (const json::out_of_range&) {
    return BodyKind::NumberTooLarge;
  } catch (const json::exception&) {
    return BodyKind::Malformed;
  }
  return out.is_object() ? BodyKind::Object : BodyKind::Malformed;
}

ApiResponse Malformed() { return ApiResponse::Error(400, "malformed_body", "the body must be a JSON object"); }

ApiResponse InvalidScore() {
  return ApiResponse::Error(
      422, "invalid_score",
      "the score must be a whole number from 0 to " + std::to_string(LeaderboardRules::kMaxScore));
}

// The `unticketed` key appears when true and is left out otherwise, so a reader must take its
// absence as false.
json RowJson(const RankedEntry& row) {
  json entry{{"rank", row.rank}, {"player", row.player}, {"name", row.name}, {"score", row.score}};
  if (row.unticketed) entry["unticketed"] = true;
  return entry;
}

// An empty result means that no token came, which callers use to choose the limit and to treat the
// sender as anonymous. Hashing the empty string instead would make every such sender look like one
// token holder.
std::string TokenHashOf(const ApiRequest& request) {
  const std::string token = Tokens::FromAuthorization(request.Header("authorization"));
  return token.empty() ? "" : Tokens::Hash(token);
}

// Ids the client makes for its reports: long enough to be unique, plain enough for any key.
bool IsReportId(const std::string& id) {
  if (id.size() < 8 || id.size() > 64) return false;
  // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
  for (const char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

ApiResponse Unauthorized() { return ApiResponse::Error(401, "unauthorized", "a valid player token is needed"); }

}  // namespace

// The ticket key starts out random, so tickets dealt by one process do not carry over to the next
// unless UseTicketKey gives both the same key.
Api::Api(Store& store, RemoteConfigFile& config, RateLimit& byToken, RateLimit& byAddress, Metrics& metrics, Log log)
    : store_(store),
      config_(config),
      byToken_(byToken),
      byAddress_(byAddress),
      metrics_(metrics),
      log_(std::move(log)),
      tickets_(std::make_unique<Tickets>(Tickets::RandomKey())),
      now_([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

void Api::UseTicketKey(std::string key) { tickets_ = std::make_unique<Tickets>(std::move(key)); }

// The clock counts in whole seconds and supplies the ticket time, the daily date and the time a
// report is ranked at.
void Api::UseClock(Clock clock) { now_ = std::move(clock); }

// With a path set, score reports go to it in place of the direct ranking; an empty one restores
// that ranking.
void Api::SendReportsTo(ReportPath path) { reports_ = std::move(path); }

ApiResponse Api::NotFound() { return ApiResponse::Error(404, "not_found", "no such path"); }

ApiResponse Api::BodyTooLarge() {
  return ApiResponse::Error(413, "body_too_large", "the body is larger than this server accepts");
}

// Searching backwards from position 0 can match at the very start alone, so this is a prefix test.
// "/api" without the closing slash fails it.
bool Api::IsApiPath(const std::string& path) { return path == "/metrics" || path.rfind("/api/", 0) == 0; }

// Folds paths into a short fixed set of names, so that made-up paths cannot create endless ones:
// "/api/leaderboards/classic" gives the {board} form and "/abc" gives "other". It looks at neither
// the method nor whether the board exists.
std::string Api::RouteOf(const std::string& path) {
  for (const char* fixed : {"/api/health", "/api/config", "/api/players", "/api/tickets", "/api/scores", "/metrics"}) {
    if (path == fixed) return fixed;
  }
  if (path.rfind(kBoardPrefix, 0) == 0) return "/api/leaderboards/{board}";
  return "other";
}

// Any std::exception is counted and reported as a store failure, so a handler has to answer a
// client's mistakes itself and not let them throw.
ApiResponse Api::Handle(const ApiRequest& request) {
  try {
    return Route(request);
  } catch (const std::exception& failure) {
    metrics_.CountStoreError();
    if (log_) log_(std::string("store failure: ") + failure.what());
    return ApiResponse::Error(503, "store_unavailable", "the leaderboard store cannot answer; try again later");
  }
}

ApiResponse Api::Route(const ApiRequest& request) {
  const std::string& path = request.path;
  const bool get = request.method == "GET" || request.method == "HEAD";
  if (get && path == "/api/health") return Health(request);
  if (get && path == "/api/config") return Config(request);
  if (get && path == "/metrics") return MetricsText(request);
  if (request.method == "POST" && path == "/api/players") return Register(request);
  if (request.method == "POST" && path == "/api/tickets") return IssueTicket(request);
  if (request.method == "POST" && path == "/api/scores") return ReportScore(request);
  // The board name must be non-empty and hold no further slash: "/api/leaderboards/" and
  // "/api/leaderboards/a/b" both end as 404.
  if (get && path.size() > kBoardPrefix.size() && path.rfind(kBoardPrefix, 0) == 0 &&
      path.find('/', kBoardPrefix.size()) == std::string::npos) {
    return ReadBoard(request, path.substr(kBoardPrefix.size()));
  }
  // A known path with the wrong method lands here as well and gets 404, not 405.
  return NotFound();
}

// An empty optional means the request may go on. Without a token the address alone is limited;
// with one, address and token are asked together, and a refusal takes its waiting time from the
// token's limit.
std::optional<ApiResponse> Api::Refuse(const ApiRequest& request, const std::string& tokenHash) {
  const bool allowed = tokenHash.empty() ? byAddress_.Allow(request.address)
                                         : byAddress_.AllowBoth(request.address, byToken_, tokenHash);
  if (allowed) return std::nullopt;
  return RateLimited(tokenHash.empty() ? byAddress_ : byToken_);
}

ApiResponse Api::RateLimited(const RateLimit& limit) {
  ApiResponse response = ApiResponse::Error(429, "rate_limited", "too many requests; slow down");
  response.headers.emplace_back("Retry-After", std::to_string(limit.RetryAfterSeconds()));
  return response;
}

// No limit is asked here, so frequent probes are not turned away.
ApiResponse Api::Health(const ApiRequest&) {
  // A real read, so that a store that is gone makes this fail (and answer 503) too.
  store_.Count("classic");
  return ApiResponse::Json(200, json{{"ok", true}});
}

ApiResponse Api::Config(const ApiRequest& request) {
  if (auto refused = Refuse(request, "")) return *refused;
  ApiResponse response;
  response.headers = {{"Cache-Control", "no-store"}};
  // The text is copied into the response, so a later change of the current configuration cannot
  // alter an answer already being sent.
  response.body = *config_.Current();
  return response;
}

// Keeps the hash, not the token. Until this has been called, MetricsText skips its token check.
void Api::RequireMetricsToken(const std::string& token) { metricsTokenHash_ = Tokens::Hash(token); }

ApiResponse Api::MetricsText(const ApiRequest& request) {
  if (!metricsTokenHash_.empty()) {
    // Hashes of one length, compared in constant time, so the answer's timing tells nothing of the token.
    const std::string given = Tokens::Hash(Tokens::FromAuthorization(request.Header("authorization")));
    // A missing token is hashed as the empty string here, unlike in TokenHashOf, so both sides
    // have the equal length that comparing given.size() bytes relies on.
    if (CRYPTO_memcmp(given.data(), metricsTokenHash_.data(), given.size()) != 0) {
      ApiResponse refused = ApiResponse::Error(401, "unauthorized", "the metrics need the operator's token");
      refused.headers.emplace_back("WWW-Authenticate", "Bearer");
      return refused;
    }
  }
  ApiResponse response;
  response.contentType = "text/plain; version=0.0.4";
  response.headers = {{"Cache-Control", "no-store"}};
  response.body = metrics_.Text();
  return response;
}

ApiResponse Api::Register(const ApiRequest& request) {
  if (auto refused = Refuse(request, "")) return *refused;
  json body;
  if (ParseObject(request.body, body) != BodyKind::Object) return Malformed();
  const auto name = body.find("name");
  // The order of the tests matters: find may return end, and get<std::string> throws on a number,
  // which would reach the client as a 503 and not as this 422.
  if (name == body.end() || !name->is_string() || !LeaderboardRules::IsValidName(name->get<std::string>())) {
    return ApiResponse::Error(
        422, "invalid_name",
        "the name must be 1 to 24 letters, digits, spaces, '-' or '_', without a space at either end");
  }
  const std::string token = Tokens::NewToken();
  // The store receives the hash alone. The token itself goes out in this one reply and cannot be
  // read back from the store later.
  const Player player = store_.AddPlayer(name->get<std::string>(), Tokens::Hash(token));
  return ApiResponse::Json(201, json{{"player", player.id}, {"name", player.name}, {"token", token}});
}

ApiResponse Api::IssueTicket(const ApiRequest& request) {
  const std::string tokenHash = TokenHashOf(request);
  // The limit comes before the player lookup, so a refused request costs no such lookup.
  if (auto refused = Refuse(request, tokenHash)) return *refused;
  const auto player = tokenHash.empty() ? std::nullopt : store_.FindPlayer(tokenHash);
  if (!player) return Unauthorized();
  // This 503 is returned and not thrown, so it does not count as a store error.
  if (!dealTickets_)
    return ApiResponse::Error(503, "tickets_unavailable", "this server deals no tickets; play on unticketed");
  json body;
  if (ParseObject(request.body, body) != BodyKind::Object) return Malformed();
  const auto board = body.find("board");
  const bool daily = board != body.end() && *board == DailyBoards::kChoice;
  // A dated daily board is refused by name: a client can ask for the daily choice, and the server
  // picks the date. The type test has to precede get, as in Register.
  if (!daily &&
      (board == body.end() || !board->is_string() || !LeaderboardRules::IsKnownBoard(board->get<std::string>()) ||
       DailyBoards::IsDailyBoard(board->get<std::string>()))) {
    return ApiResponse::Error(422, "invalid_board",
                              "the board must be one of " + ModeTable::ServerBoardList() + ", " + DailyBoards::kChoice);
  }
  // The clock is read once, so the ticket's time and its daily date agree even when the request
  // arrives just before midnight.
  const std::int64_t now = now_();
  const std::string date = DailyBoards::DateAt(now);
  // The daily seed is derived from the date, giving players with the same date the same deal;
  // other boards get a fresh random seed for each ticket.
  const Ticket ticket = daily ? tickets_->Issue(player->id, DailyBoards::BoardOf(date), tickets_->DailySeed(date), now)
                              : tickets_->Issue(player->id, board->get<std::string>(), Tickets::RandomSeed(), now);
  // The day's attempt is counted when its first ticket is dealt, so nobody can look at the deal and
  // start again.
  if (daily) store_.ClaimDailyAttempt(date, player->id, ticket.nonce);
  // The seed travels as a string because many JSON readers hold numbers as doubles, which are
  // exact only up to 2^53.
  return ApiResponse::Json(
      201, json{{"ticket", tickets_->Text(ticket)}, {"board", ticket.board}, {"seed", std::to_string(ticket.seed)}});
}

ApiResponse Api::ReportScore(const ApiRequest& request) {
  const std::string tokenHash = TokenHashOf(request);
  // The body is read first only to learn the report id, so that the limits, the token and the kept
  // answer are asked of the store at once; the answers keep their order (429, 401, then the body's).
  json body;
  const BodyKind kind = ParseObject(request.body, body);
  const auto id = kind == BodyKind::Object ? body.find("id") : body.end();
  // Having an id and having a good one are kept apart: a report without an id is accepted, while a
  // bad id is looked up as an empty one and refused further down. A sender over the limit thus
  // gets 429 even when the id is wrong too.
  const bool hasId = kind == BodyKind::Object && id != body.end();
  const bool goodId = hasId && id->is_string() && IsReportId(id->get<std::string>());
  const std::string reportId = goodId ? id->get<std::string>() : "";
  const auto lookup = store_.LookUpReport(byAddress_, request.address, byToken_, tokenHash, reportId);
  if (!lookup.allowed) return RateLimited(tokenHash.empty() ? byAddress_ : byToken_);
  const auto& player = lookup.player;
  if (!player) return Unauthorized();
  if (kind == BodyKind::NumberTooLarge) return InvalidScore();
  if (kind == BodyKind::Malformed) return Malformed();
  // A report sent again under its id answers as the first one did and ranks nothing new.
  if (hasId && !goodId)
    return ApiResponse::Error(422, "invalid_report_id", "the report id must be 8 to 64 letters, digits, '-' or '_'");
  if (lookup.kept) return ApiResponse::Json(200, json::parse(*lookup.kept));
  // The body is moved away here, so neither `body` nor the iterator `id` may be used afterwards;
  // `reportId` is a separate copy and stays valid.
  ScoreReport report{player->id, reportId, std::move(body)};
  return reports_ ? reports_(report) : ReportRanker::Rank(store_, *tickets_, report, now_(), log_);
}

// A token is optional for reading. One that is given but belongs to no player is answered with 401
// and not treated as anonymous.
ApiResponse Api::ReadBoard(const ApiRequest& request, const std::string& board) {
  const std::string tokenHash = TokenHashOf(request);
  if (auto refused = Refuse(request, tokenHash)) return *refused;
  if (!LeaderboardRules::IsKnownBoard(board)) {
    // The echoed name is cut to 32 characters, so a long path cannot swell the answer.
    return ApiResponse::Error(404, "unknown_board",
                              "no board '" + board.substr(0, 32) + "'; boards: " + LeaderboardRules::BoardList());
  }
  int limit = LeaderboardRules::kDefaultTopCount;
  if (const auto given = request.query.find("limit"); given != request.query.end()) {
    const std::string& text = given->second;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), limit);
    // from_chars stops at the first character it cannot use, so "20x" yields 20 with the pointer
    // short of the end and is refused. Empty text and overflow set an error, and 0 fails the range
    // test.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || limit < 1 ||
        limit > LeaderboardRules::kMaxTopCount) {
      return ApiResponse::Error(400, "invalid_limit", "the limit must be a whole number from 1 to 100");
    }
  }
  // The entries start as an array, so an empty board answers [] and not null.
  json reply{{"board", board}, {"total", store_.Count(board)}, {"entries", json::array()}};
  if (!tokenHash.empty()) {
    const auto player = store_.FindPlayer(tokenHash);
    if (!player) return Unauthorized();
    const auto own = store_.Rank(board, player->id);
    // Readers can tell three cases apart: no `me` key when no token was sent, null when the player
    // has no row on this board, and otherwise that row, even if it lies below the requested top.
    reply["me"] = own ? RowJson(*own) : json(nullptr);
  }
  for (const auto& row : store_.Top(board, limit)) reply["entries"].push_back(RowJson(row));
  return ApiResponse::Json(200, reply);
}

}  // namespace gridfall::server
