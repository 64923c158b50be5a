// Fuzzes the server's request bodies: any body sent to the routes that read one gets a status and a JSON
// body, an error its code, and only a good report changes the board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/RateLimiter.h"
#include "server/RemoteConfigFile.h"
#include "server/SqliteStore.h"

namespace {

using nlohmann::json;
using namespace gridfall::server;

// One API for the whole run, its store in memory and its limits off.
class Server {
 public:
  Server() {
    const auto registered = api_.Handle(Post("/api/players", R"({"name":"Fuzz"})"));
    if (registered.status != 201) std::abort();
    token_ = json::parse(registered.body).at("token").get<std::string>();
  }

  // Sends `body` to `path`; aborts on an answer that breaks the API's rules.
  void Check(const std::string& path, const std::string& body, bool withToken) {
    ApiRequest request = Post(path, body);
    if (withToken) request.headers["authorization"] = "Bearer " + token_;
    const std::int64_t before = store_.Count("classic") + store_.Count("bomb") + store_.Count("hard");
    const ApiResponse reply = api_.Handle(request);
    const json parsed = json::parse(reply.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) std::abort();
    if (reply.status >= 500) std::abort();  // a body is the client's fault, never the server's
    if (reply.status >= 400 && !(parsed.contains("error") && parsed["error"].is_string())) std::abort();
    const std::int64_t after = store_.Count("classic") + store_.Count("bomb") + store_.Count("hard");
    if (reply.status >= 400 && after != before) std::abort();  // a request that fails changes nothing
  }

 private:
  static ApiRequest Post(const std::string& path, const std::string& body) {
    return ApiRequest{"POST", path, {}, {}, body, "192.0.2.7"};
  }

  SqliteStore store_{":memory:"};
  RemoteConfigFile config_{"", [](const std::string&) {}};
  RateLimiter unlimited_{0, 1};
  Metrics metrics_;
  Api api_{store_, config_, unlimited_, unlimited_, metrics_, [](const std::string&) {}};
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
