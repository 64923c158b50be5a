// The HTTP layer of gridfall-server: an event-driven server (libmicrohttpd on epoll) that turns requests
// into ApiRequest, hands them to Api or to the static folder, and sends back what they answer. A slow or
// idle client holds no thread: each request has deadlines, each address a cap on its connections.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/AnswerWorkers.h"
#include "server/Api.h"
#include "server/Metrics.h"
#include "server/RateLimit.h"
#include "server/RemoteConfigFile.h"
#include "server/RequestLog.h"
#include "server/StaticFiles.h"
#include "server/Store.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace gridfall::server {

struct ApiSettings {
  std::size_t maxBodyBytes = 65536;  // a long game's replay fits; more is a 413 while the body is still coming
  // Requests a second (and bursts) per player token and per client address; 0 turns a limit off.
  double tokenRate = 2;
  double tokenBurst = 20;
  double addressRate = 50;
  double addressBurst = 200;
  int threads = 16;  // event loops; a connection holds one only while its request is read or its answer sent
  // Threads that answer API requests (store calls, replay checks) while the loops serve other
  // connections. 0 (the default) answers on the loops themselves: the hand-over to a worker and
  // back costs each request two more thread switches, which on a busy machine cost more than a
  // loop shared by a few connections.
  int workers = 0;
  int maxConnections = 16384;
  int maxPerAddress = 256;  // 0: no cap
  int idleSeconds = 30;     // a connection waiting for its (next) request
  int headSeconds = 10;     // from the request line to the end of the head
  int bodySeconds = 30;     // from the end of the head to the end of the body
  std::size_t maxHeadBytes = 16384;
  int maxHeaders = 64;
  std::string requestLog;        // a file the request lines are appended to; without one they go to the log
  std::string webDir;            // served at "/" when set
  std::string metricsTokenFile;  // when set, /metrics answers only the bearer of the token in this file
  std::string certFile;          // TLS when both are set
  std::string keyFile;
  Api::ReportPath reports;  // where score reports are verified; empty: inline, on the request's thread
  // The key tickets are signed with (never logged); empty: a random key of this process, so that
  // its tickets hold on it alone.
  std::string ticketKey;
  // Off where no key is shared: over Redis every instance and verifier must check what any of them
  // signed, so a key of one process would make its tickets fail elsewhere.
  bool dealTickets = true;
};

class ApiServer {
 public:
  using Log = std::function<void(const std::string&)>;

  // Throws std::runtime_error when TLS is asked for and the certificate or key cannot be loaded,
  // or when the static directory does not exist. Without limits of the caller's, the rate limits
  // are kept in this process's memory.
  ApiServer(Store& store, RemoteConfigFile& config, ApiSettings settings, Log log,
            std::unique_ptr<RateLimit> byToken = nullptr, std::unique_ptr<RateLimit> byAddress = nullptr);
  ~ApiServer();
  ApiServer(const ApiServer&) = delete;
  ApiServer& operator=(const ApiServer&) = delete;

  // Binds to `host`:`port` (0 picks a free one) with a listen queue of 1024 and returns the port,
  // or -1 when it cannot bind.
  int Bind(const std::string& host, int port);
  // Serves until Stop(); returns false when the server could not start.
  bool Serve();
  void Stop();
  bool tls() const { return !certText_.empty(); }

 private:
  struct Exchange;
  enum class Phase { Idle, Head, Body, Answering, Closing };
  struct Tracked {
    int fd;
    Phase phase;
    std::chrono::steady_clock::time_point since;
  };

  // The library's callbacks, which reach the members below.
  struct Callbacks;
  friend struct Callbacks;

  ApiResponse Answer(const ApiRequest& request);
  // Answers on a worker: the connection is suspended until its answer is ready, then resumed, and
  // the library calls Request again to send it.
  void AnswerLater(MHD_Connection* connection, Exchange& exchange, ApiRequest request);
  bool Send(MHD_Connection* connection, Exchange& exchange, const ApiResponse& response);
  void Enter(MHD_Connection* connection, Phase phase);
  // Ends the connections that overran a deadline. Their sockets are shut down, not closed: the
  // server's own loop sees the end and closes them itself.
  void EnforceDeadlines();

  Store& store_;
  RemoteConfigFile& config_;
  ApiSettings settings_;
  Log log_;
  std::unique_ptr<RateLimit> byToken_;
  std::unique_ptr<RateLimit> byAddress_;
  Metrics metrics_;
  Api api_;
  std::unique_ptr<RequestLog> requestLog_;
  std::unique_ptr<StaticFiles> web_;
  std::unique_ptr<AnswerWorkers> workers_;
  std::string certText_;
  std::string keyText_;

  int listenFd_ = -1;
  MHD_Daemon* daemon_ = nullptr;
  std::mutex stopMutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;

  std::mutex connectionsMutex_;
  std::unordered_map<MHD_Connection*, Tracked> connections_;
};

}  // namespace gridfall::server
