// gridfall-load: gridfall-server on loopback under load, for a bounded time per store. Modes: throughput
// (requests per second and p50/p99 of score reports and top-10 reads), siege (slow and idle connections
// held open while normal clients report scores), burst (many clients starting at once) and chunked (a
// large chunked body against the server's memory), and for Redis scale (instances over one Redis beside
// redis-benchmark's ZADD, rate limits in Redis) and failover (a Sentinel failover under load).
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/load/LoadFigures.h"
#include "bench/load/RedisLoad.h"
#include "bench/load/StreamLoad.h"
#include "tests/support/BotReport.h"
#include "tests/support/LocalServers.h"

namespace {

using gridfall::load::Drive;
using gridfall::load::Figures;
using gridfall::load::Phase;
using gridfall::load::Print;
using gridfall::load::Summarise;

// Reports the server can prove: a few bot games of each board, sent over and over.
const std::vector<std::string>& ReportBodies(gridfall::GameMode mode) {
  // Built by the first call; threads that arrive meanwhile wait for it, as C++ guarantees for a
  // local static. Afterwards the bodies are only read, so the client threads share them without a
  // lock.
  static const auto bodies = [] {
    // Indexed by the mode's number, which must therefore be below 4. A slot that none of the three
    // modes fills stays empty, so callers may ask only for Classic, Bomb or Hard.
    std::vector<std::vector<std::string>> all(4);
    // Seeds 1 to 8 give eight bodies a board; the `% 8` in the callers relies on that count.
    for (const auto each : {gridfall::GameMode::Classic, gridfall::GameMode::Bomb, gridfall::GameMode::Hard})
      for (std::uint64_t seed = 1; seed <= 8; ++seed)
        all[static_cast<int>(each)].push_back(gridfall::server::testing::BotGame(each, seed).Body());
    return all;
  }();
  return bodies[static_cast<int>(mode)];
}

using Clock = std::chrono::steady_clock;

// The defaults hold for each option the command line leaves out; main clamps the numbers it reads,
// so the modes need no range checks of their own.
struct Settings {
  std::string mode = "throughput";
  std::vector<std::string> stores = {"sqlite", "redis"};
  double seconds = 5;
  int clients = 32;
  int slow = 1000;
  int idle = 5000;
  int rounds = 10;
  int megabytes = 64;
  std::vector<int> instances = {1, 3};
  std::string server = GRIDFALL_SERVER_BINARY;
  std::vector<std::string> games = {"short", "first", "long"};
  // The option is clamped to 0 or more, so -1 can only mean that it was not given.
  int workers = -1;
  std::string verifier = GRIDFALL_VERIFIER_BINARY;
  int reports = 3000;
};

// A gridfall-server (and its redis-server) on free loopback ports, with a store of the kind asked for.
class Target {
 public:
  // Starts what the store needs first, then the server with a command line that points at it. A
  // failure leaves `ready()` false instead of throwing, so callers check that before anything
  // else.
  Target(const Settings& settings, const std::string& store, std::vector<std::string> arguments = {})
      : dir_(std::filesystem::temp_directory_path() / ("gridfall-load-" + std::to_string(getpid()))) {
    // The process id in the name keeps two runs of the tool apart; a database left under the same
    // name is deleted, so the server starts on an empty store.
    std::filesystem::create_directories(dir_);
    std::string spec = "sqlite:" + (dir_ / (store + ".db")).string();
    std::filesystem::remove(dir_ / (store + ".db"));
    if (store == "redis") {
      redis_ = std::make_unique<gridfall::local::LocalRedis>();
      if (!redis_->ready()) {
        std::fprintf(stderr, "gridfall-load: redis-server did not start\n");
        // Returning here leaves `server_` null, which `ready()` reports as false.
        return;
      }
      spec = redis_->storeSpec();
      // These runs measure the server itself; the stream has a run of its own.
      arguments.insert(arguments.begin(), {"--verify", "inline"});
    }
    // The limits would turn the load away: this measures the server, not its rate limits.
    arguments.insert(arguments.begin(), {"--store", spec, "--token-rate", "0", "--address-rate", "0", "--request-log",
                                         (dir_ / "requests.log").string()});
    server_ = std::make_unique<gridfall::local::LocalGridfallServer>(settings.server, arguments);
    if (!server_->ready()) std::fprintf(stderr, "gridfall-load: %s did not start\n", settings.server.c_str());
  }
  // The server is stopped before its directory goes, since its database and request log lie there.
  ~Target() {
    if (server_) server_->Stop();
    std::filesystem::remove_all(dir_);
  }
  // `port()` and `pid()` dereference `server_` unchecked, so they may be called only once this has
  // returned true.
  bool ready() const { return server_ && server_->ready(); }
  int port() const { return server_->port(); }
  pid_t pid() const { return server_->pid(); }

 private:
  std::filesystem::path dir_;
  // Declared before `server_`, so destroyed after it: the server never outlives the Redis it uses.
  std::unique_ptr<gridfall::local::LocalRedis> redis_;
  std::unique_ptr<gridfall::local::LocalGridfallServer> server_;
};

// Registers one player and returns its token, or "" when that failed.
std::string RegisterPlayer(httplib::Client& client, const std::string& name) {
  // The name goes into the JSON unescaped, so it must hold no quotes or backslashes.
  const auto player = client.Post("/api/players", "{\"name\":\"" + name + "\"}", "application/json");
  // A result that tests false means no answer came at all; it has to be ruled out before the
  // status is read.
  if (!player || player->status != 201) return "";
  return nlohmann::json::parse(player->body)["token"].get<std::string>();
}

// Every client thread registers, then runs reports and reads as two separate timed phases. False
// means only that the server did not start; a missed target is printed and still returns true.
bool LoadOneStore(const Settings& settings, const std::string& store) {
  // 32 clients ask for 40 threads. With main's limit of 512 clients the sum stays at 520, below
  // the cap.
  Target server(settings, store, {"--threads", std::to_string(std::min(settings.clients + 8, 1024))});
  if (!server.ready()) return false;
  const int clients = settings.clients;
  // One Phase per client: each thread writes only its own, and they are summed after the join, so
  // no lock is needed.
  std::vector<Phase> reports(clients), reads(clients);
  std::barrier phases(clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const std::string token = RegisterPlayer(client, "Load " + std::to_string(c));
      const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
      const char* boards[] = {"classic", "bomb", "hard"};
      // Registration is finished for all clients before the first report is timed.
      phases.arrive_and_wait();
      Drive(reports[c], settings.seconds, [&](long i) {
        const gridfall::GameMode modes[] = {gridfall::GameMode::Classic, gridfall::GameMode::Bomb,
                                            gridfall::GameMode::Hard};
        // The board changes with each request and the body after every three; adding `c` starts
        // the clients on different bodies. Client 2 at request 7 sends Bomb body (7 / 3 + 2) % 8 =
        // 4.
        const std::string& body = ReportBodies(modes[i % 3])[(i / 3 + c) % 8];
        const auto result = client.Post("/api/scores", bearer, body, "application/json");
        return result && result->status == 200;
      });
      // Nobody starts reading until every client has stopped reporting, so the two figures do not
      // mix.
      phases.arrive_and_wait();
      Drive(reads[c], settings.seconds, [&](long i) {
        const auto result = client.Get((std::string("/api/leaderboards/") + boards[i % 3] + "?limit=10").c_str());
        return result && result->status == 200;
      });
    });
  }
  for (auto& thread : threads) thread.join();
  const Figures reported = Summarise(reports, settings.seconds);
  Print(store, 7, "score report", reported);
  Print(store, 7, "top-10 read", Summarise(reads, settings.seconds));
  if (store == "redis") {
    // The error count has to be part of the test: with no successful request p99 stays 0 and would
    // pass by itself.
    const bool met = reported.perSecond >= 5000 && reported.p99 < 10 && reported.errors == 0;
    std::printf("redis target (>= 5000 score reports/s, p99 < 10 ms): %s\n", met ? "met" : "MISSED");
  }
  return true;
}

// A plain connection from a chosen loopback address (all of 127.0.0.0/8 is this machine), so that
// the attackers spread over many addresses as they would in the wild, and a per-address cap alone
// cannot be what keeps the server up.
int ConnectFrom(const std::string& from, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  // Binding before connecting fixes the source address; the port is left at 0, so the kernel picks
  // a free one.
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    close(fd);
    return -1;
  }
  // Set only after connecting, so that `connect` itself waits and reports its failure, while later
  // reads and writes on the descriptor return at once.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Slow connections (a request head, one header line every 2 s) and idle ones (nothing at all), each
// opened again as soon as the server closes it, from a thread of their own.
class Siege {
 public:
  // The first `slow` entries are the slow ones and the rest idle. Nothing is opened before
  // `Start`.
  Siege(int port, int slow, int idle) : port_(port) {
    for (int i = 0; i < slow + idle; ++i) attackers_.push_back({-1, i < slow, Clock::now()});
  }
  // The thread must be joined before the descriptors are closed, because until then it may close
  // and reopen them itself. If `Start` never ran there is no thread to join.
  ~Siege() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    for (auto& attacker : attackers_) {
      if (attacker.fd >= 0) close(attacker.fd);
    }
  }
  void Start() {
    // The first opening happens on the caller's thread before the other one exists. From then on
    // only that thread touches `attackers_`, and just the counters are shared, as atomics.
    for (std::size_t i = 0; i < attackers_.size(); ++i) Open(i);
    thread_ = std::thread([this] {
      while (running_) {
        Tend();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  int open() const { return open_.load(); }
  long reopened() const { return reopened_.load(); }

 private:
  // `fd` is -1 while there is no connection; `nextLine` matters only to slow entries.
  struct Attacker {
    int fd;
    bool slow;
    Clock::time_point nextLine;
  };
  void Open(std::size_t i) {
    Attacker& attacker = attackers_[i];
    // 200 connections an address, from 127.0.0.2 on; 127.0.0.1 is the normal clients'.
    const std::string from = "127.0." + std::to_string(i / 200 / 250) + "." + std::to_string(2 + i / 200 % 250);
    attacker.fd = ConnectFrom(from, port_);
    // The entry keeps its -1, which `Tend` takes as closed, so it is tried again on the next
    // round.
    if (attacker.fd < 0) return;
    ++open_;
    if (attacker.slow) {
      // The blank line that would end the head is missing, so the server is left waiting for the
      // rest of the request.
      const std::string line = "POST /api/scores HTTP/1.1\r\nHost: gridfall\r\n";
      // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would
      // by default end the tool.
      send(attacker.fd, line.data(), line.size(), MSG_NOSIGNAL);
      attacker.nextLine = Clock::now() + std::chrono::seconds(2);
    }
  }
  void Tend() {
    char buffer[512];
    // Testing `running_` at every entry lets the destructor's join return without waiting for a
    // whole round over thousands of connections.
    for (std::size_t i = 0; i < attackers_.size() && running_; ++i) {
      Attacker& attacker = attackers_[i];
      bool closed = attacker.fd < 0;
      if (!closed) {
        // The read serves to detect closing: 0 is an orderly close, EAGAIN an open connection with
        // nothing to say. Bytes that do arrive are dropped, and the close behind them shows up in
        // a later round.
        const ssize_t got = recv(attacker.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
      }
      if (!closed && attacker.slow && Clock::now() >= attacker.nextLine) {
        static const std::string line = "X-Slow: 1\r\n";
        closed = send(attacker.fd, line.data(), line.size(), MSG_NOSIGNAL) < 0;
        attacker.nextLine = Clock::now() + std::chrono::seconds(2);
      }
      if (!closed) continue;
      // An entry that never got a connection was not counted as open, so only real closings change
      // the counters.
      if (attacker.fd >= 0) {
        close(attacker.fd);
        --open_;
        ++reopened_;
      }
      Open(i);
    }
  }

  int port_;
  std::vector<Attacker> attackers_;
  std::atomic<bool> running_{true};
  std::atomic<int> open_{0};
  std::atomic<long> reopened_{0};
  std::thread thread_;
};

// Holds the slow and idle connections while two normal clients report. As in LoadOneStore, the
// result tells only whether the server started.
bool SiegeOneStore(const Settings& settings, const std::string& store) {
  Target server(settings, store);
  if (!server.ready()) return false;
  Siege siege(server.port(), settings.slow, settings.idle);
  siege.Start();
  // Leaves `Tend` time to notice connections closed straight away and to reopen them before the
  // count is taken.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const int openAtStart = siege.open();
  // Two normal clients: one on a kept-alive connection, one opening a new connection for each report.
  std::vector<Phase> phases(2);
  std::vector<std::thread> clients;
  for (int c = 0; c < 2; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(c == 0);
      client.set_tcp_nodelay(true);
      // Drive looks at the clock only between requests, so the timeouts keep an unanswered one
      // from holding the run up; it counts as an error instead.
      client.set_read_timeout(5);
      client.set_connection_timeout(5);
      const std::string token = RegisterPlayer(client, "Normal " + std::to_string(c));
      const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
      Drive(phases[c], settings.seconds, [&](long i) {
        const std::string& body = ReportBodies(gridfall::GameMode::Classic)[i % 8];
        const auto result = client.Post("/api/scores", bearer, body, "application/json");
        return result && result->status == 200;
      });
    });
  }
  for (auto& thread : clients) thread.join();
  std::printf(
      "%-7s %d slow + %d idle connections: %d open at the start, %d at the end, %ld reopened after the "
      "server closed them\n",
      store.c_str(), settings.slow, settings.idle, openAtStart, siege.open(), siege.reopened());
  // Summarise merges all the phases it is given, so each client goes into a list of its own to get
  // separate figures.
  std::vector<Phase> kept{phases[0]}, fresh{phases[1]};
  const Figures keptFigures = Summarise(kept, settings.seconds), freshFigures = Summarise(fresh, settings.seconds);
  Print(store, 7, "kept-alive", keptFigures);
  Print(store, 7, "new conn", freshFigures);
  const bool met = keptFigures.errors + freshFigures.errors == 0 && keptFigures.p99 < 50 && freshFigures.p99 < 50;
  std::printf("siege target (every report succeeds, p99 < 50 ms): %s\n", met ? "met" : "MISSED");
  return true;
}

bool BurstOneStore(const Settings& settings, const std::string& store) {
  Target server(settings, store);
  if (!server.ready()) return false;
  const int clients = settings.clients;
  std::atomic<long> errors{0}, done{0};
  std::barrier start(clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      // Every thread must go through the same number of rounds: one that left early would keep the
      // others waiting at the barrier for good.
      for (int round = 0; round < settings.rounds; ++round) {
        start.arrive_and_wait();  // every client of the round connects at the same moment
        httplib::Client client("127.0.0.1", server.port());
        client.set_connection_timeout(5);
        const std::string token = RegisterPlayer(client, "Burst " + std::to_string(c));
        const auto report = client.Post("/api/scores", {{"Authorization", "Bearer " + token}},
                                        ReportBodies(gridfall::GameMode::Hard)[round % 8], "application/json");
        // A failed registration is counted here, not left by a `break`, which keeps the thread in
        // step with the barrier.
        const bool ok = !token.empty() && report && report->status == 200;
        ok ? ++done : ++errors;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::printf("%-7s %d clients starting at once, %d rounds: %ld registered and reported, %ld errors\n", store.c_str(),
              clients, settings.rounds, done.load(), errors.load());
  std::printf("burst target (0 errors): %s\n", errors == 0 ? "met" : "MISSED");
  return true;
}

// Reads the resident size that Linux lists in kB under /proc; -1 when the process is gone or the
// line is absent.
long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // `rfind` at position 0 is a prefix test. `atol` skips the blanks and stops at the unit, so
    // "VmRSS:   5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Streams one oversized body while a second thread samples the server's memory, then compares the
// peak with the idle size.
bool ChunkedBody(const Settings& settings) {
  Target server(settings, "sqlite");
  if (!server.ready()) return false;
  {
    httplib::Client warm("127.0.0.1", server.port());
    // Memory that the server takes for its first requests should count as idle, not as growth
    // caused by the body.
    for (int i = 0; i < 20; ++i) warm.Get("/api/health");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const long idle = ResidentKilobytes(server.pid());
  std::atomic<bool> sending{true};
  // Starting from the idle size keeps the growth from going below zero. Only the sampler writes
  // it, so loading and storing separately loses no update.
  std::atomic<long> peak{idle};
  std::thread sampler([&] {
    while (sending) {
      peak = std::max(peak.load(), ResidentKilobytes(server.pid()));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const int fd = ConnectFrom("127.0.0.1", server.port());
  // ConnectFrom hands back a non-blocking descriptor. Here `send` has to wait when the buffer is
  // full, or the loop below would end at the first short write.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string request =
      "POST /api/players HTTP/1.1\r\nHost: gridfall\r\nContent-Type: application/json\r\n"
      "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  const std::string piece(64 * 1024, ' ');
  char size[16];
  // A chunk is its size in hex, the data and a line end: 65536 bytes are announced as "10000".
  std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
  const std::string chunk = size + piece + "\r\n";
  // Widened before multiplying, since 4096 MB is more than a 32-bit int holds.
  const long total = static_cast<long>(settings.megabytes) * 1024 * 1024;
  long sent = 0;
  // A short or failed send ends the loop too, as when the server has closed the connection before
  // the whole body is through.
  while (sent < total && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(chunk.size())) {
    sent += static_cast<long>(piece.size());
  }
  send(fd, "0\r\n\r\n", 5, MSG_NOSIGNAL);
  char reply[256] = "";
  // One byte is held back, so the zero-filled buffer always ends in a terminator.
  const ssize_t got = recv(fd, reply, sizeof reply - 1, 0);
  close(fd);
  sending = false;
  sampler.join();
  const long after = ResidentKilobytes(server.pid());
  // The status follows the nine characters of "HTTP/1.1 ", so it is complete only with more than
  // 12 bytes; otherwise it reads as 0.
  const int status = got > 12 ? std::atoi(reply + 9) : 0;
  std::printf(
      "chunked body of %ld MB sent, answered %d; server memory idle %ld kB, peak %ld kB (+%ld kB), after "
      "%ld kB\n",
      sent >> 20, status, idle, peak.load(), peak.load() - idle, after);
  std::printf("chunked target (413, memory within 5 MB of idle): %s\n",
              status == 413 && peak.load() - idle < 5 * 1024 ? "met" : "MISSED");
  return true;
}

// Thousands of connections need as many descriptors in this process too.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    // A process may raise its soft limit as far as the hard one without privileges. Child
    // processes inherit the limit, so main does this before starting any server.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// "1,3" -> {1, 3}: instance counts, each from 1 to 16.
std::vector<int> Counts(const std::string& text) {
  std::vector<int> counts;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) counts.push_back(std::clamp(std::atoi(item.c_str()), 1, 16));
  // Text that is no number becomes 1 and "20" becomes 16; an empty text gives a single count of 1.
  return counts.empty() ? std::vector<int>{1} : counts;
}

// "short,long" -> {"short", "long"}; none for an unknown kind.
std::optional<std::vector<std::string>> GameKinds(const std::string& text) {
  std::vector<std::string> kinds;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) {
    // One unknown kind rejects the whole list, and an empty item between two commas is unknown
    // too.
    if (item != "short" && item != "first" && item != "long") return std::nullopt;
    kinds.push_back(item);
  }
  if (kinds.empty()) return std::nullopt;
  return kinds;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  const char* usage =
      "usage: gridfall-load [--mode throughput|siege|burst|chunked|scale|failover|stream] [--store sqlite|redis|both]\n"
      "                     [--seconds S] [--clients N] [--slow N] [--idle N] [--rounds N] [--megabytes N]\n"
      "                     [--instances N[,N...]] [--games short,first,long] [--workers N] [--server PATH]\n"
      "                     [--verifier PATH] [--reports N]\n";
  // Options come in pairs of name and value, hence the step of two; a name without a value prints
  // the usage and exits with 2.
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
    const std::string value = argv[i + 1];
    if (name == "--mode" && (value == "throughput" || value == "siege" || value == "burst" || value == "chunked" ||
                             value == "scale" || value == "failover" || value == "stream")) {
      settings.mode = value;
    } else if (name == "--store" && (value == "both" || value == "sqlite" || value == "redis")) {
      settings.stores = value == "both" ? settings.stores : std::vector<std::string>{value};
    } else if (name == "--seconds") {
      // Text that is no number reads as 0 and is lifted to the lower bound, here half a second.
      settings.seconds = std::clamp(std::atof(value.c_str()), 0.5, 600.0);
    } else if (name == "--clients") {
      settings.clients = std::clamp(std::atoi(value.c_str()), 1, 512);
    } else if (name == "--slow") {
      settings.slow = std::clamp(std::atoi(value.c_str()), 0, 50000);
    } else if (name == "--idle") {
      settings.idle = std::clamp(std::atoi(value.c_str()), 0, 50000);
    } else if (name == "--rounds") {
      settings.rounds = std::clamp(std::atoi(value.c_str()), 1, 10000);
    } else if (name == "--megabytes") {
      settings.megabytes = std::clamp(std::atoi(value.c_str()), 1, 4096);
    } else if (name == "--instances") {
      settings.instances = Counts(value);
    } else if (name == "--games" && GameKinds(value)) {
      // The list was already checked in the condition, so a bad one falls through to the usage
      // message.
      settings.games = *GameKinds(value);
    } else if (name == "--workers") {
      settings.workers = std::clamp(std::atoi(value.c_str()), 0, 4096);
    } else if (name == "--server") {
      settings.server = value;
    } else if (name == "--verifier") {
      settings.verifier = value;
    } else if (name == "--reports") {
      settings.reports = std::clamp(std::atoi(value.c_str()), 1, 1000000);
    } else {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
  }
  RaiseDescriptorLimit();
  bool ok = true;
  // The chunked, stream and Redis modes return from here on their own: they ignore the `--store`
  // list and print none of the headings below.
  if (settings.mode == "chunked") return ChunkedBody(settings) ? 0 : 1;
  if (settings.mode == "stream") {
    return gridfall::load::LoadReportStream(
               {settings.seconds, settings.clients, settings.reports, settings.server, settings.verifier})
               ? 0
               : 1;
  }
  if (settings.mode == "scale" || settings.mode == "failover") {
    const gridfall::load::RedisLoadSettings redis{settings.seconds, settings.clients, settings.instances,
                                                  settings.server,  settings.games,   settings.workers};
    return (settings.mode == "scale" ? gridfall::load::LoadRedisScale(redis) : gridfall::load::LoadRedisFailover(redis))
               ? 0
               : 1;
  }
  if (settings.mode == "throughput") {
    std::printf("%d clients on loopback, %.1f s per operation\n", settings.clients, settings.seconds);
  }
  // Burst prints sentences, not rows of figures, so it needs no column headings.
  if (settings.mode != "burst") {
    std::printf("%-7s %-14s %9s %11s %9s %9s %7s\n", "store", "operation", "requests", "requests/s", "p50 ms", "p99 ms",
                "errors");
  }
  for (const auto& store : settings.stores) {
    // The run stands before `&& ok`, so a store that failed earlier does not keep the next one
    // from being tried.
    if (settings.mode == "throughput") ok = LoadOneStore(settings, store) && ok;
    if (settings.mode == "siege") ok = SiegeOneStore(settings, store) && ok;
    if (settings.mode == "burst") ok = BurstOneStore(settings, store) && ok;
  }
  return ok ? 0 : 1;
}
