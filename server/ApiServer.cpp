// The routes of the API, the checks every request passes and the JSON errors.
#include "server/ApiServer.h"

#include <httplib.h>

#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "server/LeaderboardRules.h"
#include "server/ScoreVerification.h"
#include "server/Tokens.h"

namespace gridfall::server {

namespace {

using nlohmann::json;

void SendJson(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_content(body.dump(), "application/json");
}

void SendError(httplib::Response& response, int status, const std::string& code, const std::string& message) {
  SendJson(response, status, json{{"error", code}, {"message", message}});
}

// The request body as a JSON object, or none after answering 400.
std::optional<json> ParseObject(const httplib::Request& request, httplib::Response& response) {
  auto body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    SendError(response, 400, "malformed_body", "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

json RowJson(const RankedEntry& row) {
  return json{{"rank", row.rank}, {"player", row.player}, {"name", row.name}, {"score", row.score}};
}

std::string TokenHashOf(const httplib::Request& request) {
  const std::string token = Tokens::FromAuthorization(request.get_header_value("Authorization"));
  return token.empty() ? "" : Tokens::Hash(token);
}

// Store failures become 503 and never take the server down.
httplib::Server::Handler Guarded(std::function<void(const httplib::Request&, httplib::Response&)> handler,
                                 ApiServer::Log& log) {
  return [handler = std::move(handler), &log](const httplib::Request& request, httplib::Response& response) {
    try {
      handler(request, response);
    } catch (const std::exception& failure) {
      log(std::string("store failure: ") + failure.what());
      SendError(response, 503, "store_unavailable", "the leaderboard store cannot answer; try again later");
    }
  };
}

std::unique_ptr<httplib::Server> MakeHttp(const ApiSettings& settings) {
  if (settings.certFile.empty() && settings.keyFile.empty()) return std::make_unique<httplib::Server>();
  if (settings.certFile.empty() || settings.keyFile.empty()) {
    throw std::runtime_error("TLS needs both --cert and --key");
  }
  auto tls = std::make_unique<httplib::SSLServer>(settings.certFile.c_str(), settings.keyFile.c_str());
  if (!tls->is_valid()) throw std::runtime_error("cannot load the TLS certificate or key");
  return tls;
}

}  // namespace

ApiServer::ApiServer(Store& store, RemoteConfigFile& config, ApiSettings settings, Log log)
    : store_(store),
      config_(config),
      settings_(std::move(settings)),
      log_(std::move(log)),
      byToken_(settings_.tokenRate, settings_.tokenBurst),
      byAddress_(settings_.addressRate, settings_.addressBurst),
      http_(MakeHttp(settings_)),
      tls_(!settings_.certFile.empty()) {
  const int threads = std::max(1, settings_.threads);
  // The library takes ownership of the queue it is handed.
  http_->new_task_queue = [threads] { return std::make_unique<httplib::ThreadPool>(threads).release(); };
  http_->set_payload_max_length(settings_.maxBodyBytes);
  http_->set_keep_alive_max_count(100000);
  http_->set_keep_alive_timeout(5);
  // Small JSON answers must not wait for the peer's delayed acknowledgement.
  http_->set_tcp_nodelay(true);
  if (!settings_.webDir.empty()) {
    if (!std::filesystem::is_directory(settings_.webDir) || !http_->set_mount_point("/", settings_.webDir)) {
      throw std::runtime_error("no directory '" + settings_.webDir + "' to serve");
    }
    http_->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  }
  AddRoutes();
}

ApiServer::~ApiServer() = default;

void ApiServer::AddRoutes() {
  http_->Get("/api/health", [](const httplib::Request&, httplib::Response& response) {
    SendJson(response, 200, json{{"ok", true}});
  });
  http_->Get("/api/config", [this](const httplib::Request& request, httplib::Response& response) {
    if (!Admit(request, response, "")) return;
    response.set_header("Cache-Control", "no-store");
    response.set_content(*config_.Current(), "application/json");
  });
  http_->Post("/api/players", Guarded([this](const auto& q, auto& r) { Register(q, r); }, log_));
  http_->Post("/api/scores", Guarded([this](const auto& q, auto& r) { ReportScore(q, r); }, log_));
  http_->Get("/api/leaderboards/([^/]+)", Guarded([this](const auto& q, auto& r) { ReadBoard(q, r); }, log_));
  // Errors the library answers itself (unknown paths, oversized bodies) get the same JSON form.
  const httplib::Server::HandlerWithResponse errors = [](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    if (response.status == 413) {
      SendError(response, 413, "body_too_large", "the body is larger than this server accepts");
    } else if (response.status == 404) {
      SendError(response, 404, "not_found", "no such path");
    } else {
      SendError(response, response.status, "bad_request", "the request cannot be served");
    }
    return httplib::Server::HandlerResponse::Handled;
  };
  http_->set_error_handler(errors);
}

bool ApiServer::Admit(const httplib::Request& request, httplib::Response& response, const std::string& tokenHash) {
  const bool allowed = byAddress_.Allow(request.remote_addr) && (tokenHash.empty() || byToken_.Allow(tokenHash));
  if (!allowed) {
    const auto& limiter = tokenHash.empty() ? byAddress_ : byToken_;
    response.set_header("Retry-After", std::to_string(limiter.RetryAfterSeconds()));
    SendError(response, 429, "rate_limited", "too many requests; slow down");
  }
  return allowed;
}

std::optional<Player> ApiServer::Authenticate(const std::string& tokenHash, httplib::Response& response) {
  auto player = tokenHash.empty() ? std::nullopt : store_.FindPlayer(tokenHash);
  if (!player) SendError(response, 401, "unauthorized", "a valid player token is needed");
  return player;
}

void ApiServer::Register(const httplib::Request& request, httplib::Response& response) {
  if (!Admit(request, response, "")) return;
  const auto body = ParseObject(request, response);
  if (!body) return;
  const auto name = body->find("name");
  if (name == body->end() || !name->is_string() || !LeaderboardRules::IsValidName(name->get<std::string>())) {
    SendError(response, 422, "invalid_name",
              "the name must be 1 to 24 letters, digits, spaces, '-' or '_', without a space at either end");
    return;
  }
  const std::string token = Tokens::NewToken();
  const Player player = store_.AddPlayer(name->get<std::string>(), Tokens::Hash(token));
  SendJson(response, 201, json{{"player", player.id}, {"name", player.name}, {"token", token}});
}

void ApiServer::ReportScore(const httplib::Request& request, httplib::Response& response) {
  const std::string tokenHash = TokenHashOf(request);
  if (!Admit(request, response, tokenHash)) return;
  const auto player = Authenticate(tokenHash, response);
  if (!player) return;
  const auto body = ParseObject(request, response);
  if (!body) return;
  const auto board = body->find("board");
  if (board == body->end() || !board->is_string() || !LeaderboardRules::IsKnownBoard(board->get<std::string>())) {
    SendError(response, 422, "invalid_board", "the board must be one of classic, bomb, hard");
    return;
  }
  const auto score = body->find("score");
  if (score == body->end() || !score->is_number_integer() ||
      (score->is_number_unsigned() && score->get<std::uint64_t>() > LeaderboardRules::kMaxScore) ||
      !LeaderboardRules::IsScoreInRange(score->get<std::int64_t>())) {
    SendError(response, 422, "invalid_score",
              "the score must be a whole number from 0 to " + std::to_string(LeaderboardRules::kMaxScore));
    return;
  }
  auto value = score->get<std::int64_t>();
  // A report with its game's replay ranks the replayed score, or is refused with the reason.
  const auto replay = body->find("replay");
  if (replay != body->end()) {
    if (!replay->is_string()) {
      SendError(response, 422, "invalid_replay", "the replay must be a base64 string");
      return;
    }
    const ScoreCheck check = ScoreVerification::Check(board->get<std::string>(), replay->get<std::string>(), value);
    if (!check.ok) {
      log_("score refused: player " + player->id + ", board " + board->get<std::string>() + ", claimed " +
           std::to_string(value) + ": " + check.reason);
      SendError(response, 422, "replay_refused", check.reason);
      return;
    }
    value = check.score;
  }
  const auto outcome = store_.ReportScore(board->get<std::string>(), player->id, value);
  SendJson(response, 200,
           json{{"board", board->get<std::string>()},
                {"score", value},
                {"best", outcome.best},
                {"improved", outcome.improved},
                {"rank", outcome.rank}});
}

void ApiServer::ReadBoard(const httplib::Request& request, httplib::Response& response) {
  const std::string tokenHash = TokenHashOf(request);
  if (!Admit(request, response, tokenHash)) return;
  const std::string board = request.matches[1];
  if (!LeaderboardRules::IsKnownBoard(board)) {
    SendError(response, 404, "unknown_board", "no board '" + board.substr(0, 32) + "'; boards: classic, bomb, hard");
    return;
  }
  int limit = LeaderboardRules::kDefaultTopCount;
  if (request.has_param("limit")) {
    const std::string text = request.get_param_value("limit");
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), limit);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || limit < 1 ||
        limit > LeaderboardRules::kMaxTopCount) {
      SendError(response, 400, "invalid_limit", "the limit must be a whole number from 1 to 100");
      return;
    }
  }
  json reply{{"board", board}, {"total", store_.Count(board)}, {"entries", json::array()}};
  if (!tokenHash.empty()) {
    const auto player = Authenticate(tokenHash, response);
    if (!player) return;
    const auto own = store_.Rank(board, player->id);
    reply["me"] = own ? RowJson(*own) : json(nullptr);
  }
  for (const auto& row : store_.Top(board, limit)) reply["entries"].push_back(RowJson(row));
  SendJson(response, 200, reply);
}

int ApiServer::Bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

bool ApiServer::Serve() { return http_->listen_after_bind(); }

void ApiServer::Stop() { http_->stop(); }

}  // namespace gridfall::server
