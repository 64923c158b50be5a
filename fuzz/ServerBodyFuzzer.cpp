// Fuzzes the server's request bodies: any body sent to the routes that read one is answered with a
// status and a JSON body, an error with its code; none takes the server down or reaches the store broken.
#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/ApiServer.h"
#include "server/RemoteConfigFile.h"
#include "server/SqliteStore.h"
#include "tests/support/LocalServers.h"

namespace {

using nlohmann::json;
using namespace gridfall::server;

// One server for the whole run, in memory, on a free loopback port, with its limits off.
class Server {
 public:
  Server()
      : store_(":memory:"),
        config_("", [](const std::string&) {}),
        api_(store_, config_, Settings(), [](const auto&) {}) {
    std::string error;
    config_.Load(error);
    const int port = api_.Bind("127.0.0.1", 0);
    if (port <= 0) std::abort();
    thread_ = std::thread([this] { api_.Serve(); });
    if (!gridfall::local::WaitForPort(port, 10)) std::abort();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_keep_alive(true);
    const auto registered = client_->Post("/api/players", R"({"name":"Fuzz"})", "application/json");
    if (!registered || registered->status != 201) std::abort();
    token_ = json::parse(registered->body).at("token").get<std::string>();
  }
  ~Server() {
    client_.reset();
    api_.Stop();
    thread_.join();
  }

  // Posts `body` to `path`; aborts on an answer that breaks the API's rules.
  void Check(const std::string& path, const std::string& body, bool withToken) {
    httplib::Headers headers;
    if (withToken) headers.emplace("Authorization", "Bearer " + token_);
    const auto result = client_->Post(path, headers, body, "application/json");
    if (!result) std::abort();  // no answer: the server went down
    const int status = result->status;
    const json reply = json::parse(result->body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) std::abort();
    if (status >= 500) std::abort();  // a body is the client's fault, never the server's
    if (status >= 400 && (!reply.contains("error") || !reply["error"].is_string())) std::abort();
    if (status == 200 && !(reply.contains("rank") && reply["rank"].is_number_integer() && reply["rank"] >= 1))
      std::abort();
  }

 private:
  static ApiSettings Settings() {
    ApiSettings settings;
    settings.tokenRate = 0;
    settings.addressRate = 0;
    settings.threads = 2;
    return settings;
  }

  SqliteStore store_;
  RemoteConfigFile config_;
  ApiServer api_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
  std::string token_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  const std::string body(reinterpret_cast<const char*>(data), size);
  server.Check("/api/players", body, false);
  server.Check("/api/scores", body, true);
  return 0;
}
