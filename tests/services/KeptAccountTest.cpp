// The online provider's kept account across failed sign-ins, against a scripted server on loopback.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "services/OnlineAccount.h"
#include "services/OnlineGameServices.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/LocalServers.h"

namespace gridfall {
namespace {

using nlohmann::json;

// A server whose leaderboard answers with the status and body the test sets, and that registers
// whoever asks; it remembers the names it was asked to register.
class ScriptedServer {
 public:
  ScriptedServer() {
    http_.Get("/api/leaderboards/classic", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      response.status = boardStatus_;
      response.set_content(boardBody_, "application/json");
    });
    http_.Post("/api/players", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      registered_.push_back(json::parse(request.body, nullptr, false).value("name", ""));
      response.status = 201;
      response.set_content(
          json{{"player", "000000000009"}, {"name", registered_.back()}, {"token", "fresh-token"}}.dump(),
          "application/json");
    });
    http_.set_keep_alive_max_count(1);  // no kept connection to wait for at the end
    // Bound and listening before the thread serves, so no request can come too early.
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
  }
  ~ScriptedServer() {
    http_.stop();
    thread_.join();
  }
  void AnswerBoard(int status, std::string body) {
    std::lock_guard lock(mutex_);
    boardStatus_ = status;
    boardBody_ = std::move(body);
  }
  std::vector<std::string> registered() {
    std::lock_guard lock(mutex_);
    return registered_;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server http_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  int boardStatus_ = 200;
  std::string boardBody_ = "{}";
  std::vector<std::string> registered_;
};

class KeptAccount : public ServicesTest {
 protected:
  KeptAccount() { EXPECT_TRUE(kept.Save(path)); }

  // Signs in and runs frames until the completion comes (the transport has its own thread).
  std::optional<bool> SignIn(const std::string& url) {
    OnlineGameServices services(engine, url, path);
    std::optional<bool> result;
    services.SignIn([&result](bool ok) { result = ok; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!result && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return result;
  }

  const std::string path = (directory / OnlineAccount::fileName).string();
  const OnlineAccount kept{"000000000007", "Brisk Otter 12", "kept-token"};
};

TEST_F(KeptAccount, AFailedSignInKeepsTheAccount) {
  ScriptedServer server;
  struct Case {
    int status;
    const char* body;
  };
  // A busy store, a limit, a broken server, and a 401 that is not about the token.
  const Case cases[] = {{503, R"({"error":"store_unavailable"})"},
                        {429, R"({"error":"rate_limited"})"},
                        {500, "oops"},
                        {401, "not json"}};
  for (const Case& c : cases) {
    server.AnswerBoard(c.status, c.body);
    EXPECT_EQ(SignIn(server.url()), false) << c.status;
    const auto account = OnlineAccount::Load(path);
    ASSERT_TRUE(account) << c.status;
    EXPECT_EQ(account->token, "kept-token");
  }
  EXPECT_EQ(SignIn("http://127.0.0.1:" + std::to_string(local::FreeLoopbackPort())), false) << "nobody listening";
  EXPECT_EQ(OnlineAccount::Load(path)->token, "kept-token");
  EXPECT_TRUE(server.registered().empty());
  EXPECT_EQ(engine.Find("CanvasSignIn"), nullptr) << "no question for a player who already has an account";
}

TEST_F(KeptAccount, AServerThatKnowsNoSuchPlayerRegistersItAgainUnderTheSameName) {
  ScriptedServer server;
  server.AnswerBoard(401, R"({"error":"unauthorized","message":"a valid player token is needed"})");
  EXPECT_EQ(SignIn(server.url()), true);
  EXPECT_EQ(server.registered(), std::vector<std::string>{"Brisk Otter 12"});
  const auto account = OnlineAccount::Load(path);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->name, "Brisk Otter 12");
  EXPECT_EQ(account->token, "fresh-token");
  EXPECT_EQ(engine.Find("CanvasSignIn"), nullptr);
}

}  // namespace
}  // namespace gridfall
