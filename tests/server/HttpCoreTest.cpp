// The HTTP layer over loopback: deadlines, caps on connections, heads and bodies (chunked too), the
// request log, the metrics and precompressed static files.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/ApiServer.h"
#include "server/SqliteStore.h"
#include "tests/ScratchDirectory.h"
#include "tests/server/StoreFixture.h"

namespace gridfall::server {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A raw connection, for what a well-behaved client library would never send.
class RawConnection {
 public:
  explicit RawConnection(int port, const char* from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    // The source address must be bound before connecting. The port in `local` is zero, so the
    // system chooses one.
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server = local;
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    // Five seconds without data end a read, so a server that keeps the connection open cannot hang
    // a test.
    timeval wait{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawConnection() { close(fd_); }
  // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it the SIGPIPE
  // signal would end the whole test process. A partly accepted send counts as a failure too.
  bool Send(const std::string& bytes) {
    return connected_ && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything until the server closes the connection or goes quiet for the receive timeout.
  std::string ReadAll() {
    std::string all;
    char buffer[4096];
    // recv gives 0 when the server closes and -1 on a timeout or an error. Both end the loop, and
    // the caller gets whatever came before.
    for (ssize_t got; (got = recv(fd_, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, static_cast<size_t>(got));
    return all;
  }
  // True when the server has closed the connection: a read meets its end at once.
  bool ClosedByServer() {
    char byte;
    // A return of -1 means that nothing has arrived yet and the connection is still open. A
    // waiting byte is consumed and gives false, so this is meant for connections whose reply is
    // not needed.
    return recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

class HttpCoreTest : public ::testing::Test {
 protected:
  void Start(ApiSettings settings) {
    // Log lines may come from the server's threads while the test reads them, hence the lock here
    // and in Log().
    server_ = std::make_unique<ApiServer>(*store, config, settings, [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      log.push_back(line);
    });
    port = server_->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    thread_ = std::thread([this] { server_->Serve(); });
    ASSERT_TRUE(local::WaitForPort(port, 5));
  }
  // A test that has not started a server has nothing to stop. Otherwise Stop lets Serve return,
  // and only then can the join finish.
  void TearDown() override {
    if (!server_) return;
    server_->Stop();
    thread_.join();
  }
  // The limits are short so that the deadline tests end within seconds. The idle limit is longer
  // than the head and body deadlines, and tests that need other values change them before Start.
  static ApiSettings Quick() {
    ApiSettings settings;
    settings.tokenRate = 0;
    settings.addressRate = 0;
    settings.threads = 2;
    settings.idleSeconds = 2;
    settings.headSeconds = 1;
    settings.bodySeconds = 1;
    settings.maxBodyBytes = 1024;
    return settings;
  }
  // Returns a copy made under the lock, so the caller can walk through it while the server goes on
  // logging.
  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex);
    return log;
  }

  // A test may swap the store, but only before Start, which hands the server a reference to it.
  // server_ is declared after these members and so is destroyed before them.
  std::unique_ptr<Store> store = testing::FreshStore("sqlite");
  RemoteConfigFile config{"", [](const std::string&) {}};
  int port = 0;
  std::mutex logMutex;
  std::vector<std::string> log;

 private:
  std::unique_ptr<ApiServer> server_;
  std::thread thread_;
};

// Encodes a body as HTTP chunks: a length in hex, the bytes, and a zero-length chunk at the end.
// The 22 bytes of the name body in pieces of 5 give chunks of 5, 5, 5, 5 and 2, and a piece of 700
// is written as 2bc. The piece must be above zero, or the loop would not advance.
std::string Chunked(const std::string& body, std::size_t piece) {
  std::string out;
  char size[16];
  for (std::size_t at = 0; at < body.size(); at += piece) {
    const std::string part = body.substr(at, piece);
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    out += size + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

// The status follows the nine characters of "HTTP/1.1 ". An empty or very short reply gives 0.
int StatusOf(const std::string& reply) { return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0; }

TEST_F(HttpCoreTest, BodiesAreCappedWhileTheyAreRead) {
  Start(Quick());
  // Connection: close has the server end the connection after its reply, so ReadAll returns
  // without waiting for its timeout.
  const std::string head =
      "POST /api/players HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/json\r\n";
  const std::string name = R"({"name":"Brisk Otter"})";
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  // The padding is whitespace before valid JSON, so size is the one reason to refuse it. The
  // chunked request declares no total, so the bytes must be counted as they come: two chunks of
  // 700 make 1400 and pass the cap of 1024.
  const Case cases[] = {
      {"chunked, small", head + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(name, 5), 201},
      {"chunked, over the cap",
       head + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(std::string(5000, ' ') + name, 700), 413},
      {"declared over the cap", head + "Content-Length: 5000\r\n\r\n" + std::string(5000, ' '), 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection connection(port);
    ASSERT_TRUE(connection.Send(c.request));
    const std::string reply = connection.ReadAll();
    EXPECT_EQ(StatusOf(reply), c.status);
    if (c.status == 413) {
      EXPECT_NE(reply.find(R"("error":"body_too_large")"), std::string::npos);
    }
  }
  EXPECT_EQ(store->FindPlayer("x"), std::nullopt);
  httplib::Client client("127.0.0.1", port);
  EXPECT_EQ(json::parse(client.Post("/api/players", name, "application/json")->body)["player"], "000000000002")
      << "only the small chunked body registered anybody";
}

TEST_F(HttpCoreTest, HeadsAreCappedInCountAndSize) {
  ApiSettings settings = Quick();
  // The two requests break different limits. The first has 31 short headers, over the 20 allowed
  // but only some hundred bytes, and the second has just two headers, one of them 30000 bytes
  // long.
  settings.maxHeaders = 20;
  Start(settings);
  std::string many = "GET /api/health HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < 30; ++i) many += "X-Header-" + std::to_string(i) + ": 1\r\n";
  const std::string large = "GET /api/health HTTP/1.1\r\nHost: x\r\nX-Large: " + std::string(30000, 'a') + "\r\n";
  for (const auto& request : {many, large}) {
    RawConnection connection(port);
    // The added line break is the blank line that ends the head. The result of Send is ignored
    // because the server may answer and close before it has taken everything.
    connection.Send(request + "\r\n");
    const int status = StatusOf(connection.ReadAll());
    EXPECT_EQ(status, 431);
  }
}

TEST_F(HttpCoreTest, SlowAndIdleConnectionsAreCutOffWhileOthersAreServed) {
  Start(Quick());
  RawConnection idle(port);
  RawConnection slow(port);
  ASSERT_TRUE(slow.Send("GET /api/health HTTP/1.1\r\n"));
  // A header line every 0.2 s would keep a connection for ever if only silence counted.
  const auto start = Clock::now();
  bool slowCut = false;
  httplib::Client client("127.0.0.1", port);
  // The slow client is never silent for as long as the idle limit of 2 seconds, so only the
  // deadline of 1 second for the whole head can end it. The 8 seconds bound the test if that
  // fails.
  while (!slowCut && Clock::now() - start < std::chrono::seconds(8)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A cut shows either as a failed write or as the end of the stream, depending on how far the
    // closing has got.
    slowCut = !slow.Send("X-Slow: 1\r\n") || slow.ClosedByServer();
    const auto health = client.Get("/api/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
  }
  EXPECT_TRUE(slowCut) << "the head's deadline ends a connection that sends it slowly";
  while (!idle.ClosedByServer() && Clock::now() - start < std::chrono::seconds(8)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Asking again after the loop is fine: once the stream has ended, further reads report the end
  // again.
  EXPECT_TRUE(idle.ClosedByServer()) << "an idle connection is closed after the idle limit";
}

// A store whose bomb board answers only when the test lets it.
class HeldStore : public SqliteStore {
 public:
  HeldStore() : SqliteStore(":memory:") {}
  // `entered` tells the test that the call has arrived, and the call then blocks until `release`
  // is set. A promise can be set only once, so the bomb board may be counted just once per store.
  std::int64_t Count(const std::string& board) override {
    if (board == "bomb") {
      entered.set_value();
      released.wait();
    }
    return SqliteStore::Count(board);
  }
  // `release` must be declared before `released`, whose initialiser takes its future.
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
};

TEST_F(HttpCoreTest, AStoreCallThatWaitsHoldsNoEventLoop) {
  auto held = std::make_unique<HeldStore>();
  // The fixture takes over ownership through the base type, so this reference keeps the promises
  // within reach.
  HeldStore& slow = *held;
  store = std::move(held);
  ApiSettings settings = Quick();
  settings.threads = 1;  // one loop: had the waiting request held it, nothing else would be answered
  // One worker stays blocked in the held call, and the second is free for whatever the health
  // request needs.
  settings.workers = 2;
  Start(settings);
  std::thread waiting([&] {
    httplib::Client client("127.0.0.1", port);
    const auto board = client.Get("/api/leaderboards/bomb");
    EXPECT_TRUE(board && board->status == 200);
  });
  // Without this wait the health request could be answered before the board request reached the
  // store, and the test would prove nothing.
  slow.entered.get_future().wait();
  httplib::Client other("127.0.0.1", port);
  // If the loop were held after all, the request fails after five seconds instead of hanging.
  other.set_read_timeout(5);
  const auto health = other.Get("/api/health");
  // The release and the join come before the assertion, because a failed ASSERT returns at once,
  // and destroying a thread that is still joinable ends the process.
  slow.release.set_value();
  waiting.join();
  ASSERT_TRUE(health) << "answered while the other request waits on the store";
  EXPECT_EQ(health->status, 200);
}

TEST_F(HttpCoreTest, ConnectionsPerAddressAreCapped) {
  ApiSettings settings = Quick();
  settings.maxPerAddress = 3;
  // With the usual 2 seconds the held connections could be closed for being idle, which would look
  // like a refusal and free their places.
  settings.idleSeconds = 30;
  Start(settings);
  std::vector<std::unique_ptr<RawConnection>> held;
  // Not from 127.0.0.1, where the probe for the port may not have been closed yet.
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(port, "127.0.0.3"));
  // Gives the server time to accept the three connections, or to close them if it were going to
  // refuse them.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (const auto& connection : held) EXPECT_FALSE(connection->ClosedByServer());
  RawConnection fourth(port, "127.0.0.3");
  fourth.Send("GET /api/health HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(fourth.ReadAll(), "") << "a fourth connection from the same address is refused";
  RawConnection other(port, "127.0.0.2");
  other.Send("GET /api/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(StatusOf(other.ReadAll()), 200) << "another address is not held back";
}

TEST_F(HttpCoreTest, EachRequestIsLoggedAndCountedWithoutItsToken) {
  ApiSettings settings = Quick();
  settings.addressRate = 0.001;
  // The registration and the board request use up the burst of two, so the config request is
  // refused. The metrics request comes after that and still gets 200, so the address limit does
  // not hold it back.
  settings.addressBurst = 2;
  Start(settings);
  httplib::Client client("127.0.0.1", port);
  const auto player = client.Post("/api/players", R"({"name":"Brisk Otter"})", "application/json");
  ASSERT_EQ(player->status, 201);
  const std::string token = json::parse(player->body)["token"];
  EXPECT_EQ(client.Get("/api/leaderboards/hard?limit=5", {{"Authorization", "Bearer " + token}})->status, 200);
  EXPECT_EQ(client.Get("/api/config")->status, 429);
  const auto metrics = client.Get("/metrics");
  ASSERT_EQ(metrics->status, 200);
  EXPECT_EQ(metrics->get_header_value("Content-Type"), "text/plain; version=0.0.4");
  // The board's route is counted under its pattern, not under the requested path, so different
  // boards share one series. The +Inf bucket holds every observation and therefore equals the
  // count.
  for (const char* line : {
           "gridfall_http_requests_total{route=\"/api/players\",status=\"201\"} 1\n",
           "gridfall_http_requests_total{route=\"/api/leaderboards/{board}\",status=\"200\"} 1\n",
           "gridfall_http_requests_total{route=\"/api/config\",status=\"429\"} 1\n",
           "gridfall_http_request_duration_seconds_count{route=\"/api/players\",status=\"201\"} 1\n",
           "gridfall_http_request_duration_seconds_bucket{route=\"/api/players\",status=\"201\",le=\"+Inf\"} 1\n",
           "# TYPE gridfall_http_request_duration_seconds histogram\n",
           "gridfall_rate_limited_total 1\n",
           "gridfall_store_errors_total 0\n",
       }) {
    EXPECT_NE(metrics->body.find(line), std::string::npos) << line;
  }

  const auto lines = Log();
  // The fourth line belongs to the metrics request itself.
  ASSERT_EQ(lines.size(), 4u);
  // rfind with position 0 can match only at the start, so comparing it with 0 tests for a prefix.
  EXPECT_EQ(lines[0].rfind("POST /api/players 201 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("GET /api/leaderboards/hard 200 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("GET /api/config 429 ", 0), 0u) << lines[2];
  for (const auto& line : lines) {
    EXPECT_NE(line.find("ms 127.0.0.1"), std::string::npos) << line;
    EXPECT_EQ(line.find(token), std::string::npos);
    EXPECT_EQ(line.find("limit"), std::string::npos) << "the query stays out";
  }
}

TEST_F(HttpCoreTest, TheMetricsTokenComesFromItsFileAndNeverReachesTheLog) {
  ScratchDirectory dir("gridfall-metrics-token");
  const std::string file = (dir.path() / "metrics-token").string();
  ApiSettings settings = Quick();
  settings.metricsTokenFile = file;
  // The constructor itself throws, so a bad token file is noticed before any port is bound.
  EXPECT_THROW(ApiServer(*store, config, settings, nullptr), std::runtime_error) << "a missing file stops the start";
  // A file with nothing but a line break counts as empty. The line break after the real token is
  // likewise not part of it, as the accepted request below shows.
  std::ofstream(file) << "\n";
  EXPECT_THROW(ApiServer(*store, config, settings, nullptr), std::runtime_error) << "so does an empty one";
  std::ofstream(file) << "operator-secret\n";
  Start(settings);
  httplib::Client client("127.0.0.1", port);
  EXPECT_EQ(client.Get("/metrics")->status, 401);
  EXPECT_EQ(client.Get("/metrics", {{"Authorization", "Bearer operator-secret"}})->status, 200);
  for (const auto& line : Log()) EXPECT_EQ(line.find("operator-secret"), std::string::npos) << line;
}

TEST_F(HttpCoreTest, StaticFilesComePrecompressedWhenTheClientTakesThem) {
  ScratchDirectory web("gridfall-web");
  std::ofstream(web.path() / "gridfall.js") << "plain script";
  // The contents are plain text and not really compressed, so the body alone tells which of the
  // three files was sent.
  std::ofstream(web.path() / "gridfall.js.br") << "brotli bytes";
  std::ofstream(web.path() / "gridfall.js.gz") << "gzip bytes";
  ApiSettings settings = Quick();
  settings.webDir = web.path().string();
  Start(settings);
  httplib::Client client("127.0.0.1", port);
  // The client would otherwise try to unpack these bodies, which are not valid compressed data.
  client.set_decompress(false);
  const std::pair<const char*, const char*> cases[] = {
      {"br, gzip", "brotli bytes"}, {"gzip", "gzip bytes"}, {"identity", "plain script"}};
  for (const auto& [accept, body] : cases) {
    SCOPED_TRACE(accept);
    const auto reply = client.Get("/gridfall.js", {{"Accept-Encoding", accept}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, body);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    // Vary is expected on the plain reply as well, so that a cache does not hand one client's
    // encoding to another.
    EXPECT_EQ(reply->get_header_value("Vary"), "Accept-Encoding");
    // The expected encoding is the first one the client names: "br, gzip" is cut at the comma to
    // "br", and "gzip" has no comma and stays whole. The plain file must carry no
    // Content-Encoding.
    EXPECT_EQ(reply->get_header_value("Content-Encoding"),
              std::string(body) == "plain script" ? "" : std::string(accept).substr(0, std::string(accept).find(',')));
  }
  EXPECT_EQ(client.Get("/api/health")->status, 200) << "the API stays on the same origin";
  EXPECT_EQ(client.Get("/missing.js")->status, 404);
}

}  // namespace
}  // namespace gridfall::server
