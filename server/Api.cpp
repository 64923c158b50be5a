// The routes of the API, the checks every request passes and the JSON errors.
#include "server/Api.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "records/ModeTable.h"
#include "server/LeaderboardRules.h"
#include "server/ReportRanker.h"
#include "server/Tokens.h"

namespace gridfall::server {

namespace {

using nlohmann::json;

const std::string kBoardPrefix = "/api/leaderboards/";

// What a body turned out to be. A number beyond any double (1e400) is well-formed JSON that no
// parser can hold, so it is told apart from text that is not JSON at all.
enum class BodyKind { Object, Malformed, NumberTooLarge };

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

json RowJson(const RankedEntry& row) {
  return json{{"rank", row.rank}, {"player", row.player}, {"name", row.name}, {"score", row.score}};
}

std::string TokenHashOf(const ApiRequest& request) {
  const std::string token = Tokens::FromAuthorization(request.Header("authorization"));
  return token.empty() ? "" : Tokens::Hash(token);
}

// Ids the client makes for its reports: long enough to be unique, plain enough for any key.
bool IsReportId(const std::string& id) {
  if (id.size() < 8 || id.size() > 64) return false;
  for (const char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

ApiResponse Unauthorized() { return ApiResponse::Error(401, "unauthorized", "a valid player token is needed"); }

}  // namespace

Api::Api(Store& store, RemoteConfigFile& config, RateLimit& byToken, RateLimit& byAddress, Metrics& metrics, Log log)
    : store_(store),
      config_(config),
      byToken_(byToken),
      byAddress_(byAddress),
      metrics_(metrics),
      log_(std::move(log)) {}

void Api::SendReportsTo(ReportPath path) { reports_ = std::move(path); }

ApiResponse Api::NotFound() { return ApiResponse::Error(404, "not_found", "no such path"); }

ApiResponse Api::BodyTooLarge() {
  return ApiResponse::Error(413, "body_too_large", "the body is larger than this server accepts");
}

bool Api::IsApiPath(const std::string& path) { return path == "/metrics" || path.rfind("/api/", 0) == 0; }

std::string Api::RouteOf(const std::string& path) {
  for (const char* fixed : {"/api/health", "/api/config", "/api/players", "/api/scores", "/metrics"}) {
    if (path == fixed) return fixed;
  }
  if (path.rfind(kBoardPrefix, 0) == 0) return "/api/leaderboards/{board}";
  return "other";
}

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
  if (request.method == "POST" && path == "/api/scores") return ReportScore(request);
  if (get && path.size() > kBoardPrefix.size() && path.rfind(kBoardPrefix, 0) == 0 &&
      path.find('/', kBoardPrefix.size()) == std::string::npos) {
    return ReadBoard(request, path.substr(kBoardPrefix.size()));
  }
  return NotFound();
}

std::optional<ApiResponse> Api::Refuse(const ApiRequest& request, const std::string& tokenHash) {
  const bool allowed = tokenHash.empty() ? byAddress_.Allow(request.address)
                                         : byAddress_.AllowBoth(request.address, byToken_, tokenHash);
  if (allowed) return std::nullopt;
  const RateLimit& limit = tokenHash.empty() ? byAddress_ : byToken_;
  ApiResponse response = ApiResponse::Error(429, "rate_limited", "too many requests; slow down");
  response.headers.emplace_back("Retry-After", std::to_string(limit.RetryAfterSeconds()));
  return response;
}

ApiResponse Api::Health(const ApiRequest&) {
  // A real read, so that a store that is gone makes this fail (and answer 503) too.
  store_.Count("classic");
  return ApiResponse::Json(200, json{{"ok", true}});
}

ApiResponse Api::Config(const ApiRequest& request) {
  if (auto refused = Refuse(request, "")) return *refused;
  ApiResponse response;
  response.headers = {{"Cache-Control", "no-store"}};
  response.body = *config_.Current();
  return response;
}

ApiResponse Api::MetricsText(const ApiRequest&) {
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
  if (name == body.end() || !name->is_string() || !LeaderboardRules::IsValidName(name->get<std::string>())) {
    return ApiResponse::Error(
        422, "invalid_name",
        "the name must be 1 to 24 letters, digits, spaces, '-' or '_', without a space at either end");
  }
  const std::string token = Tokens::NewToken();
  const Player player = store_.AddPlayer(name->get<std::string>(), Tokens::Hash(token));
  return ApiResponse::Json(201, json{{"player", player.id}, {"name", player.name}, {"token", token}});
}

ApiResponse Api::ReportScore(const ApiRequest& request) {
  const std::string tokenHash = TokenHashOf(request);
  if (auto refused = Refuse(request, tokenHash)) return *refused;
  const auto player = tokenHash.empty() ? std::nullopt : store_.FindPlayer(tokenHash);
  if (!player) return Unauthorized();
  json body;
  const BodyKind kind = ParseObject(request.body, body);
  if (kind == BodyKind::NumberTooLarge) return InvalidScore();
  if (kind == BodyKind::Malformed) return Malformed();
  // A report sent again under its id answers as the first one did and ranks nothing new.
  std::string reportId;
  if (const auto id = body.find("id"); id != body.end()) {
    if (!id->is_string() || !IsReportId(id->get<std::string>()))
      return ApiResponse::Error(422, "invalid_report_id", "the report id must be 8 to 64 letters, digits, '-' or '_'");
    reportId = id->get<std::string>();
    if (const auto kept = store_.KeptAnswer(player->id, reportId)) return ApiResponse::Json(200, json::parse(*kept));
  }
  ScoreReport report{player->id, reportId, std::move(body)};
  return reports_ ? reports_(report) : ReportRanker::Rank(store_, report, log_);
}

ApiResponse Api::ReadBoard(const ApiRequest& request, const std::string& board) {
  const std::string tokenHash = TokenHashOf(request);
  if (auto refused = Refuse(request, tokenHash)) return *refused;
  if (!LeaderboardRules::IsKnownBoard(board)) {
    return ApiResponse::Error(404, "unknown_board",
                              "no board '" + board.substr(0, 32) + "'; boards: " + ModeTable::ServerBoardList());
  }
  int limit = LeaderboardRules::kDefaultTopCount;
  if (const auto given = request.query.find("limit"); given != request.query.end()) {
    const std::string& text = given->second;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), limit);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || limit < 1 ||
        limit > LeaderboardRules::kMaxTopCount) {
      return ApiResponse::Error(400, "invalid_limit", "the limit must be a whole number from 1 to 100");
    }
  }
  json reply{{"board", board}, {"total", store_.Count(board)}, {"entries", json::array()}};
  if (!tokenHash.empty()) {
    const auto player = store_.FindPlayer(tokenHash);
    if (!player) return Unauthorized();
    const auto own = store_.Rank(board, player->id);
    reply["me"] = own ? RowJson(*own) : json(nullptr);
  }
  for (const auto& row : store_.Top(board, limit)) reply["entries"].push_back(RowJson(row));
  return ApiResponse::Json(200, reply);
}

}  // namespace gridfall::server
