// The HTTP facility against a tiny loopback server: completions on the main thread, failures never hang.
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Engine.h"
#include "platform/Http.h"
#include "platform/ProcessState.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "tests/support/LocalServers.h"

namespace gridfall {
namespace {

using namespace std::chrono_literals;

// Echoes the method, one header and the body; "/slow" answers after two seconds, "/missing" is 404.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.status = 201;
      response.set_content(request.method + "|" + request.get_header_value("X-Game") + "|" + request.body,
                           "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      for (int i = 0; i < 40 && !stopping_; ++i) std::this_thread::sleep_for(50ms);
      response.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    local::WaitForPort(port_, 5);
  }
  ~LoopbackServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

// Delivers until `done` or a time limit, like frames would.
template <typename Done>
double DeliverUntil(Http& http, Done done, double limitSeconds = 10) {
  const auto start = std::chrono::steady_clock::now();
  while (!done() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(limitSeconds)) {
    http.DeliverCompletions();
    std::this_thread::sleep_for(5ms);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { ProcessState::ResetAll(); }
  LoopbackServer server;
};

TEST_F(HttpTest, AnswerArrivesOnTheMainThreadOnlyWhenDelivered) {
  Http http;
  std::optional<HttpResponse> response;
  std::thread::id ranOn;
  http.Send({"POST", server.Url("/echo"), {{"X-Game", "gridfall"}}, R"({"score":730})", 5},
            [&](const HttpResponse& answer) {
              response = answer;
              ranOn = std::this_thread::get_id();
            });
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(response) << "a completion runs only inside DeliverCompletions";
  DeliverUntil(http, [&] { return response.has_value(); });
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->ok());
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->body, R"(POST|gridfall|{"score":730})");
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(http.pending(), 0u);
}

TEST_F(HttpTest, EveryRequestEndsAnsweredOrFailedWithinItsTimeout) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(local::FreeLoopbackPort()) + "/";
  struct Case {
    std::string url;
    bool answered;
    int status;
  };
  const Case cases[] = {
      {server.Url("/missing"), true, 404},  // an error status is an answer, not a failure
      {server.Url("/slow"), false, 0},      // past its timeout
      {closed, false, 0},                   // nobody listening
      {"ftp://127.0.0.1/x", false, 0},      // not a protocol we speak
      {"not a url", false, 0},
  };
  Http http;
  std::vector<std::optional<HttpResponse>> responses(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    HttpRequest request;
    request.url = cases[i].url;
    request.timeoutSeconds = 0.3;
    http.Send(request, [&responses, i](const HttpResponse& answer) { responses[i] = answer; });
  }
  const double took = DeliverUntil(http, [&] { return http.pending() == 0; });
  EXPECT_LT(took, 1.5);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].url);
    ASSERT_TRUE(responses[i]);
    EXPECT_EQ(responses[i]->answered, cases[i].answered);
    EXPECT_EQ(responses[i]->status, cases[i].status);
    if (!cases[i].answered) {
      EXPECT_FALSE(responses[i]->error.empty());
    }
  }
}

TEST_F(HttpTest, CancelledCompletionNeverRuns) {
  Http http;
  int calls = 0;
  const auto id = http.Send({"POST", server.Url("/echo"), {}, "x", 5}, [&](const HttpResponse&) { ++calls; });
  bool other = false;
  http.Send({"POST", server.Url("/echo"), {}, "y", 5}, [&](const HttpResponse&) { other = true; });
  http.Cancel(id);
  DeliverUntil(http, [&] { return other; });
  std::this_thread::sleep_for(100ms);
  http.DeliverCompletions();
  EXPECT_TRUE(other);
  EXPECT_EQ(calls, 0);
}

// A transport that never answers: the facility itself fails the request once it is overdue.
class SilentTransport : public HttpTransport {
 public:
  void Start(HttpRequest, Done) override {}
};

TEST_F(HttpTest, SilentTransportStillEndsInAFailure) {
  Http http([] { return std::make_unique<SilentTransport>(); });
  std::optional<HttpResponse> response;
  http.Send({"GET", "http://127.0.0.1/", {}, "", 0.05}, [&](const HttpResponse& answer) { response = answer; });
  const double took = DeliverUntil(http, [&] { return response.has_value(); });
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->answered);
  EXPECT_LT(took, 4);
}

TEST_F(HttpTest, GoingAwayWithARequestInFlightNeitherWaitsNorCalls) {
  bool called = false;
  const auto start = std::chrono::steady_clock::now();
  {
    Http http;
    http.Send({"GET", server.Url("/slow"), {}, "", 10}, [&](const HttpResponse&) { called = true; });
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(called);
}

// The transport checks certificates: a server with a certificate nobody vouches for gets no request.
TEST_F(HttpTest, UnverifiedCertificateIsAFailure) {
  const auto dir = std::filesystem::temp_directory_path() / ("gridfall-net-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
  local::LocalProcess openssl({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                               "-days", "1", "-subj", "/CN=127.0.0.1"});
  ASSERT_EQ(openssl.Wait(30), 0);
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  bool reached = false;
  tls.Get("/", [&](const httplib::Request&, httplib::Response& response) {
    reached = true;
    response.set_content("secret", "text/plain");
  });
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { tls.listen_after_bind(); });
  local::WaitForPort(port, 5);
  Http http;
  std::optional<HttpResponse> response;
  http.Send({"GET", "https://127.0.0.1:" + std::to_string(port) + "/", {}, "", 5},
            [&](const HttpResponse& answer) { response = answer; });
  DeliverUntil(http, [&] { return response.has_value(); });
  tls.stop();
  serving.join();
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->answered);
  EXPECT_FALSE(reached);
}

TEST_F(HttpTest, EngineDeliversCompletionsDuringItsFrame) {
  HeadlessBackend backend;
  Engine engine(backend);
  int frameOfAnswer = -1;
  int frame = 0;
  engine.http().Send({"POST", server.Url("/echo"), {}, "hi", 5},
                     [&](const HttpResponse& answer) { frameOfAnswer = answer.ok() ? frame : -2; });
  for (; frame < 600 && frameOfAnswer == -1; ++frame) {
    engine.RunFrame();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GE(frameOfAnswer, 0);
}

}  // namespace
}  // namespace gridfall
