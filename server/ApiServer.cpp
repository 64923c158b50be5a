// The HTTP layer on libmicrohttpd: its callbacks, the per-connection deadlines, TLS and the listening socket.
#include "server/ApiServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gnutls/gnutls.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "server/RateLimiter.h"

namespace gridfall::server {

namespace {

using Clock = std::chrono::steady_clock;

// Both kinds of failure end in one error: a file that cannot be opened leaves `file` failed, and
// an empty one gives empty text. The bytes come back unchanged, line ends included.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file || text.str().empty()) throw std::runtime_error("cannot load the TLS certificate or key");
  return text.str();
}

// Loads the pair once with GnuTLS, so that a bad file stops the start with a clear error.
void CheckTlsPair(const std::string& cert, const std::string& key) {
  // GnuTLS parses the PEM text and also checks that the key belongs to the certificate. The
  // credentials serve this check alone; Serve() hands the same two texts to the library again.
  gnutls_certificate_credentials_t credentials = nullptr;
  if (gnutls_certificate_allocate_credentials(&credentials) < 0) throw std::runtime_error("TLS is not available");
  // The C struct wants a non-const pointer, hence the casts. It copies nothing, so `cert` and
  // `key` must outlive the load below.
  gnutls_datum_t certData{reinterpret_cast<unsigned char*>(const_cast<char*>(cert.data())),
                          static_cast<unsigned>(cert.size())};
  gnutls_datum_t keyData{reinterpret_cast<unsigned char*>(const_cast<char*>(key.data())),
                         static_cast<unsigned>(key.size())};
  const int loaded = gnutls_certificate_set_x509_key_mem(credentials, &certData, &keyData, GNUTLS_X509_FMT_PEM);
  // Freed before the result is looked at, so that the throw below does not leak the credentials.
  gnutls_certificate_free_credentials(credentials);
  if (loaded < 0) throw std::runtime_error("cannot load the TLS certificate or key");
}

// The token is the file's first line; the error never shows what the file holds.
std::string ReadMetricsToken(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string token;
  std::getline(file, token);
  while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) token.pop_back();
  // A file that cannot be opened fails without reaching its end and is reported here. An empty
  // file fails at its end and falls through to the "holds no token" error. Trailing blanks are
  // already gone, so "abc \r" gives "abc"; leading blanks stay part of the token.
  if (!file && !file.eof()) throw std::runtime_error("cannot read the metrics token file '" + path + "'");
  if (token.empty()) throw std::runtime_error("the metrics token file '" + path + "' holds no token");
  return token;
}

// The numeric text of the peer's address, or "" when the library has none or the family is neither
// IPv4 nor IPv6. The buffer has the IPv6 length, which fits both.
std::string AddressOf(MHD_Connection* connection) {
  const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr) return "";
  char text[INET6_ADDRSTRLEN] = "";
  const sockaddr* address = info->client_addr;
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
  }
  return text;
}

// Called once per header by MHD_get_connection_values. Names are lowered because
// ApiRequest::Header looks them up by exact match in lower case; returning MHD_YES keeps the
// iteration going.
MHD_Result CollectLowerCase(void* map, MHD_ValueKind, const char* key, const char* value) {
  std::string name = key;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  auto& into = *static_cast<std::map<std::string, std::string>*>(map);
  // A repeated header keeps its first value, as a single-valued header should.
  into.emplace(std::move(name), value == nullptr ? "" : value);
  return MHD_YES;
}

// Argument names keep their case, and the first of a repeated one wins: "?limit=5&limit=9" gives
// "5". An argument sent without a value becomes "".
MHD_Result CollectArgument(void* map, MHD_ValueKind, const char* key, const char* value) {
  static_cast<std::map<std::string, std::string>*>(map)->emplace(key, value == nullptr ? "" : value);
  return MHD_YES;
}

}  // namespace

// What one request has gathered so far; it lives from the request line to the end of the answer.
struct ApiServer::Exchange {
  // Taken when the request line arrives, so the logged duration includes the time the client took
  // to send its head and body.
  Clock::time_point started = Clock::now();
  bool headDone = false;
  bool tooLarge = false;
  bool answered = false;
  bool waiting = false;  // on a worker; the connection is suspended meanwhile
  // Guards `ready`, which a worker fills and an event loop takes. The other fields need no lock,
  // because the worker leaves them alone.
  std::mutex readyMutex;
  std::optional<ApiResponse> ready;
  std::string body;
  // For the log and the metrics.
  std::string method, path, address, route;
};

// Plain static functions, as the C library requires. `self` is the ApiServer that Serve()
// registered with each of them.
struct ApiServer::Callbacks {
  // Runs as soon as the request line is read, before the headers, and so starts the head deadline.
  // The returned Exchange becomes the `*context` of the later calls for this request, and
  // Completed deletes it.
  static void* RequestLine(void* self, const char*, MHD_Connection* connection) {
    static_cast<ApiServer*>(self)->Enter(connection, Phase::Head);
    return new Exchange;
  }

  // The library calls this several times per request: once when the head is complete, once per
  // piece of body, once with no data when the body has ended, and again after a suspended
  // connection is resumed. The flags in Exchange tell these calls apart. MHD_YES without a queued
  // answer means "go on"; MHD_NO drops the connection.
  static MHD_Result Request(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                            const char* uploadData, std::size_t* uploadSize, void** context) {
    auto& server = *static_cast<ApiServer*>(self);
    if (*context == nullptr) *context = new Exchange;
    Exchange& exchange = *static_cast<Exchange*>(*context);
    if (!exchange.headDone) {
      exchange.headDone = true;
      exchange.method = method;
      exchange.path = url;
      exchange.address = AddressOf(connection);
      // With a static folder, all paths outside the API share the one label "static", so the
      // metrics do not grow a series per file name.
      exchange.route = server.web_ && !Api::IsApiPath(url) ? "static" : Api::RouteOf(url);
      server.Enter(connection, Phase::Body);
      // Without a callback the library only counts the headers. With the default cap of 64, a
      // request with 65 is answered 431.
      const int headers = MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr);
      if (headers > server.settings_.maxHeaders) {
        return server.Send(connection, exchange,
                           ApiResponse::Error(431, "headers_too_large", "the request has too many headers"))
                   ? MHD_YES
                   : MHD_NO;
      }
      // A declared length over the cap is refused before a byte of the body is read.
      const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
      // A length equal to the cap passes: by default 65536 is read and 65537 is refused. Without
      // the header the count below does the work.
      if (length != nullptr && std::strtoull(length, nullptr, 10) > server.settings_.maxBodyBytes) {
        return server.Send(connection, exchange, Api::BodyTooLarge()) ? MHD_YES : MHD_NO;
      }
      return MHD_YES;
    }
    if (*uploadSize > 0) {
      // The sum is checked before appending, so the body never exceeds the cap: with 65000 bytes
      // held and a cap of 65536, a piece of 536 fits and one of 537 does not.
      if (!exchange.tooLarge && exchange.body.size() + *uploadSize <= server.settings_.maxBodyBytes) {
        exchange.body.append(uploadData, *uploadSize);
      } else if (!exchange.tooLarge) {
        // A chunked body has no declared length: it is counted as it comes. Past the cap the rest is
        // dropped as it arrives (the body deadline bounds how long that may take) and the answer is 413.
        exchange.tooLarge = true;
        // Swapping with an empty string gives the memory back at once, where clear() may keep the
        // capacity.
        std::string().swap(exchange.body);
      }
      *uploadSize = 0;
      // Setting the size to zero above tells the library that the whole piece was consumed;
      // otherwise it would offer the rest again.
      return MHD_YES;
    }
    // A response may be queued only once per request, so a further call after Send does nothing.
    if (exchange.answered) return MHD_YES;
    if (exchange.waiting) {
      std::optional<ApiResponse> ready;
      {
        std::lock_guard lock(exchange.readyMutex);
        // The answer is moved out under the lock and sent after it is released, so Send's file and
        // log work does not hold the mutex.
        ready.swap(exchange.ready);
      }
      // Called while the worker has not delivered yet: nothing is queued, and a later call picks
      // the answer up.
      if (!ready) return MHD_YES;
      return server.Send(connection, exchange, *ready) ? MHD_YES : MHD_NO;
    }
    if (exchange.tooLarge) return server.Send(connection, exchange, Api::BodyTooLarge()) ? MHD_YES : MHD_NO;
    ApiRequest request;
    request.method = exchange.method;
    request.path = exchange.path;
    request.address = exchange.address;
    // Moved, not copied: from here on the exchange no longer holds the body, and no later step
    // reads it.
    request.body = std::move(exchange.body);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectLowerCase, &request.headers);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectArgument, &request.query);
    // Static files are quick to answer; the API waits on its store, so it goes to a worker.
    if (server.workers_ && !(server.web_ && !Api::IsApiPath(request.path))) {
      server.AnswerLater(connection, exchange, std::move(request));
      return MHD_YES;
    }
    return server.Send(connection, exchange, server.Answer(request)) ? MHD_YES : MHD_NO;
  }

  // Runs at the end of every request, answered or broken off. The connection may carry another
  // request, so it goes back to the idle deadline.
  static void Completed(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*context);
    *context = nullptr;
    static_cast<ApiServer*>(self)->Enter(connection, Phase::Idle);
  }

  // Keeps `connections_` in step with the library's open connections. The event loops and the
  // thread in Serve() share the map, hence the lock.
  static void Connection(void* self, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode what) {
    auto& server = *static_cast<ApiServer*>(self);
    std::lock_guard lock(server.connectionsMutex_);
    if (what == MHD_CONNECTION_NOTIFY_STARTED) {
      const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      // A connection without a known socket gets -1, which EnforceDeadlines skips.
      server.connections_[connection] = Tracked{info ? info->connect_fd : -1, Phase::Idle, Clock::now()};
    } else {
      // The library closes the socket only after this returns, so a shut down never meets a reused one.
      server.connections_.erase(connection);
    }
  }
};

// Members are built in the order the class declares them, and this relies on it: the limiters read
// `settings_`, and `api_` takes references to the limiters and `metrics_`. Keep that order when
// adding members. The `settings` parameter is moved from, so the body uses `settings_`.
ApiServer::ApiServer(Store& store, RemoteConfigFile& config, ApiSettings settings, Log log,
                     std::unique_ptr<RateLimit> byToken, std::unique_ptr<RateLimit> byAddress)
    : store_(store),
      config_(config),
      settings_(std::move(settings)),
      log_(std::move(log)),
      byToken_(byToken ? std::move(byToken)
                       : store_.MakeRateLimiter("token", settings_.tokenRate, settings_.tokenBurst)),
      byAddress_(byAddress ? std::move(byAddress)
                           : store_.MakeRateLimiter("address", settings_.addressRate, settings_.addressBurst)),
      api_(store_, config_, *byToken_, *byAddress_, metrics_, log_) {
  if (settings_.reports) api_.SendReportsTo(settings_.reports);
  if (!settings_.ticketKey.empty()) api_.UseTicketKey(settings_.ticketKey);
  if (!settings_.dealTickets) api_.DealNoTickets();
  requestLog_ = std::make_unique<RequestLog>(log_);
  if (!settings_.requestLog.empty()) {
    // Shared ownership because a std::function must be copyable; the file closes with the last
    // copy of the lambda. The deleter tests for null since a shared_ptr given a deleter runs it
    // even for a failed fopen.
    std::shared_ptr<std::FILE> file(std::fopen(settings_.requestLog.c_str(), "a"), [](std::FILE* f) {
      if (f) std::fclose(f);
    });
    if (!file) throw std::runtime_error("cannot append to the request log '" + settings_.requestLog + "'");
    requestLog_ = std::make_unique<RequestLog>([file](const std::string& line) {
      std::fprintf(file.get(), "%s\n", line.c_str());
      // Flushed per line, so that a line reaches the file without waiting for the buffer to fill.
      std::fflush(file.get());
    });
  }
  // True when exactly one of the two is given.
  if (settings_.certFile.empty() != settings_.keyFile.empty())
    throw std::runtime_error("TLS needs both --cert and --key");
  if (!settings_.certFile.empty()) {
    certText_ = ReadWhole(settings_.certFile);
    keyText_ = ReadWhole(settings_.keyFile);
    CheckTlsPair(certText_, keyText_);
  }
  if (!settings_.webDir.empty()) web_ = std::make_unique<StaticFiles>(settings_.webDir);
  if (!settings_.metricsTokenFile.empty()) api_.RequireMetricsToken(ReadMetricsToken(settings_.metricsTokenFile));
  // With 0 workers the pointer stays null, and Request answers on the event loop itself.
  if (settings_.workers > 0) workers_ = std::make_unique<AnswerWorkers>(settings_.workers);
}

// Stop() only signals and does not wait, so Serve() must have returned before the object is
// destroyed. The socket is still open here only if Bind() succeeded and no Serve() ran to its end,
// which resets it to -1.
ApiServer::~ApiServer() {
  Stop();
  if (listenFd_ >= 0) close(listenFd_);
}

// Runs on an event loop or on a worker. With a static folder, a path outside the API never reaches
// `api_`, not even when the folder has no such file.
ApiResponse ApiServer::Answer(const ApiRequest& request) {
  if (web_ && !Api::IsApiPath(request.path)) {
    if (auto file = web_->Serve(request)) return *file;
    return Api::NotFound();
  }
  return api_.Handle(request);
}

void ApiServer::AnswerLater(MHD_Connection* connection, Exchange& exchange, ApiRequest request) {
  // The order matters. `waiting` must be set before the job exists, or the resumed call would
  // build the request a second time; the suspend must come before the post, or a quick worker
  // could resume a connection not yet suspended.
  exchange.waiting = true;
  Enter(connection, Phase::Answering);
  MHD_suspend_connection(connection);
  workers_->Post([this, connection, &exchange, request = std::move(request)] {
    ApiResponse response = Answer(request);
    {
      std::lock_guard lock(exchange.readyMutex);
      exchange.ready = std::move(response);
    }
    // The last touch of the exchange: once resumed, the connection may finish and free it.
    MHD_resume_connection(connection);
  });
}

// Queues the one answer of a request and records it in the metrics and the request log. False
// means nothing was queued, and the callers turn it into MHD_NO.
bool ApiServer::Send(MHD_Connection* connection, Exchange& exchange, const ApiResponse& response) {
  exchange.answered = true;
  MHD_Response* reply = nullptr;
  if (!response.file.empty()) {
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link.
    const int fd = open(response.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // On success the response owns the descriptor and closes it when it is freed; only on failure
    // must it be closed here.
    if (fd >= 0) reply = MHD_create_response_from_fd64(response.fileSize, fd);
    if (fd >= 0 && reply == nullptr) close(fd);
  } else {
    // The library needs its own copy, because the caller's response is gone before the body is
    // fully sent.
    reply = MHD_create_response_from_buffer(response.body.size(), const_cast<char*>(response.body.data()),
                                            MHD_RESPMEM_MUST_COPY);
  }
  if (reply == nullptr) return false;
  // A 304 has no body, so it gets no content type.
  if (response.status != 304)
    MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
  for (const auto& [name, value] : response.headers) MHD_add_response_header(reply, name.c_str(), value.c_str());
  const bool queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), reply) == MHD_YES;
  // Drops only our reference; a queued response keeps its own until it has been sent.
  MHD_destroy_response(reply);
  Enter(connection, Phase::Answering);

  // Measured up to the queueing, so the time the client takes to read the answer is not counted.
  const double seconds = std::chrono::duration<double>(Clock::now() - exchange.started).count();
  metrics_.Record(exchange.route, response.status, seconds);
  requestLog_->Write(exchange.method, exchange.path, response.status, seconds * 1000, exchange.address);
  return queued;
}

// Moves a connection to a phase and restarts its clock. Closing is final: when Completed comes for
// a connection already shut down, it must not turn it back to Idle.
void ApiServer::Enter(MHD_Connection* connection, Phase phase) {
  std::lock_guard lock(connectionsMutex_);
  const auto found = connections_.find(connection);
  if (found == connections_.end() || found->second.phase == Phase::Closing) return;
  found->second.phase = phase;
  found->second.since = Clock::now();
}

// Called from Serve()'s loop, not from the event loops. The lock is held throughout, so Connection
// cannot drop an entry, nor the library close its socket, between the check and the shutdown.
void ApiServer::EnforceDeadlines() {
  const auto now = Clock::now();
  std::lock_guard lock(connectionsMutex_);
  for (auto& [connection, tracked] : connections_) {
    int limit = 0;
    switch (tracked.phase) {
      case Phase::Idle:
        limit = settings_.idleSeconds;
        break;
      case Phase::Head:
        limit = settings_.headSeconds;
        break;
      case Phase::Body:
        limit = settings_.bodySeconds;
        break;
      default:
        continue;  // an answer being sent is bounded by the library's inactivity timeout
    }
    // With the default headSeconds of 10, a connection that entered Head 9 seconds ago is left
    // alone and one at 10 is ended.
    if (now - tracked.since < std::chrono::seconds(limit) || tracked.fd < 0) continue;
    shutdown(tracked.fd, SHUT_RDWR);
    // Marks it as dealt with, so that later passes skip it until Connection erases it.
    tracked.phase = Phase::Closing;
  }
}

int ApiServer::Bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  // Tries each address the host resolves to and keeps the first that both binds and listens. A
  // failure sets `fd` back to -1, which keeps the loop going.
  for (addrinfo* at = found; at != nullptr && fd < 0; at = at->ai_next) {
    fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    // Lets a restarted server bind again while old connections on the port are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Many clients starting at once must wait in the queue, not be refused.
    if (bind(fd, at->ai_addr, at->ai_addrlen) != 0 || listen(fd, 1024) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return -1;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // Asks the socket for its real port, which matters when `port` was 0 and the system chose one.
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  listenFd_ = fd;
  return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                           : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

// Blocks the calling thread, which becomes the deadline keeper while the library's threads serve.
// Bind() must have succeeded first.
bool ApiServer::Serve() {
  if (listenFd_ < 0) return false;
  // AnswerLater depends on the suspend and resume flag.
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
  if (tls()) flags |= MHD_USE_TLS;
  const auto threads = static_cast<unsigned>(std::max(1, settings_.threads));
  const auto perAddress = static_cast<unsigned>(std::max(0, settings_.maxPerAddress));
  // The limit is never below the thread count, so each loop may hold at least one connection: 16
  // threads with maxConnections 10 give 16.
  const auto connections = static_cast<unsigned>(std::max(threads, static_cast<unsigned>(settings_.maxConnections)));
  // The library's inactivity timeout backs up our deadlines, and bounds a reader that stops reading.
  const auto inactivity =
      static_cast<unsigned>(std::max({settings_.idleSeconds, settings_.headSeconds, settings_.bodySeconds, 1}));
  // Each connection's memory holds its head and its read buffer: a head beyond the cap is refused.
  const std::size_t memory = settings_.maxHeadBytes + 4096;
  // Without TLS the first entry is already MHD_OPTION_END, so the array counts as empty and the
  // key and certificate are not read.
  MHD_OptionItem tlsOptions[] = {
      {tls() ? MHD_OPTION_HTTPS_MEM_KEY : MHD_OPTION_END, 0, const_cast<char*>(keyText_.c_str())},
      {tls() ? MHD_OPTION_HTTPS_MEM_CERT : MHD_OPTION_END, 0, const_cast<char*>(certText_.c_str())},
      {MHD_OPTION_END, 0, nullptr},
  };
  // The port argument is 0 because the socket from Bind() is passed instead. The options are
  // untyped varargs, so each value must have exactly the type its option expects, which is why the
  // numbers above are cast to unsigned.
  daemon_ =
      MHD_start_daemon(flags, 0, nullptr, nullptr, &Callbacks::Request, this, MHD_OPTION_LISTEN_SOCKET, listenFd_,
                       MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT, connections,
                       MHD_OPTION_PER_IP_CONNECTION_LIMIT, perAddress, MHD_OPTION_CONNECTION_TIMEOUT, inactivity,
                       MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::RequestLine,
                       this, MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this, MHD_OPTION_NOTIFY_CONNECTION,
                       &Callbacks::Connection, this, MHD_OPTION_ARRAY, tlsOptions, MHD_OPTION_END);
  if (daemon_ == nullptr) {
    if (log_) log_("the HTTP server could not start");
    return false;
  }
  std::unique_lock lock(stopMutex_);
  // The wait ends every 250 ms, so a deadline may be overrun by about that much. The flag is
  // tested under the lock before the first wait, so a Stop() that came earlier is not missed.
  while (!stopping_) {
    stopped_.wait_for(lock, std::chrono::milliseconds(250));
    EnforceDeadlines();
  }
  lock.unlock();
  // Every suspended connection must be resumed before the library stops: the workers finish first.
  if (workers_) workers_->Stop();
  MHD_stop_daemon(daemon_);  // closes the listening socket too
  daemon_ = nullptr;
  listenFd_ = -1;
  return true;
}

// May be called from another thread, before or during Serve(). The flag is never cleared, so an
// object serves only once.
void ApiServer::Stop() {
  std::lock_guard lock(stopMutex_);
  stopping_ = true;
  stopped_.notify_all();
}

}  // namespace gridfall::server
