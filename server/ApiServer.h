// The HTTP JSON API of gridfall-server: players, score reports, leaderboards and the remote configuration.
//
//   GET  /api/health                     {"ok":true}
//   POST /api/players                    {"name"} -> 201 {"player","name","token"}; the token is shown once
//   POST /api/scores          (token)    {"board","score"} -> {"board","score","best","improved","rank"}
//   GET  /api/leaderboards/BOARD?limit=N [token] -> {"board","total","entries":[{"rank","player","name",
//                                        "score"}],"me":row or null}; "me" only when a token is sent
//   GET  /api/config                     the configuration object, as the operator's file holds it
//
// The token travels as "Authorization: Bearer TOKEN". Every error is {"error":CODE,"message":TEXT}
// with its status: 400 malformed_body or invalid_limit, 401 unauthorized, 404 unknown_board or
// not_found, 413 body_too_large, 422 invalid_name, invalid_board or invalid_score, 429 rate_limited
// (with Retry-After), 503 store_unavailable. A request that fails changes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/RateLimiter.h"
#include "server/RemoteConfigFile.h"
#include "server/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace gridfall::server {

struct ApiSettings {
  std::size_t maxBodyBytes = 4096;
  // Requests a second (and bursts) per player token and per client address; 0 turns a limit off.
  double tokenRate = 2;
  double tokenBurst = 20;
  double addressRate = 50;
  double addressBurst = 200;
  int threads = 64;  // each open connection holds one while it is kept alive
  std::string webDir;  // served at "/" when set
  std::string certFile;  // TLS when both are set
  std::string keyFile;
};

class ApiServer {
 public:
  using Log = std::function<void(const std::string&)>;

  // Throws std::runtime_error when TLS is asked for and the certificate or key cannot be loaded,
  // or when the static directory does not exist.
  ApiServer(Store& store, RemoteConfigFile& config, ApiSettings settings, Log log);
  ~ApiServer();

  // Binds to `host`:`port` (0 picks a free one) and returns the port, or -1 when it cannot bind.
  int Bind(const std::string& host, int port);
  // Serves until Stop(); returns false when the server failed.
  bool Serve();
  void Stop();
  bool tls() const { return tls_; }

 private:
  void AddRoutes();
  void Register(const httplib::Request& request, httplib::Response& response);
  void ReportScore(const httplib::Request& request, httplib::Response& response);
  void ReadBoard(const httplib::Request& request, httplib::Response& response);
  // Checks the limits of the address and of the token (if any); answers 429 and returns false when spent.
  bool Admit(const httplib::Request& request, httplib::Response& response, const std::string& tokenHash);
  // The player of a token hash; answers 401 and returns none when there is none.
  std::optional<Player> Authenticate(const std::string& tokenHash, httplib::Response& response);

  Store& store_;
  RemoteConfigFile& config_;
  ApiSettings settings_;
  Log log_;
  // Where their buckets live is the store's choice (Redis shares them between servers).
  std::unique_ptr<RateLimiter> byToken_;
  std::unique_ptr<RateLimiter> byAddress_;
  std::unique_ptr<httplib::Server> http_;
  bool tls_ = false;
};

}  // namespace gridfall::server
