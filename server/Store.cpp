// Opens the store named on the command line.
#include "server/Store.h"

#include <charconv>

#include "server/RedisStore.h"
#include "server/SqliteStore.h"

namespace gridfall::server {

std::unique_ptr<Store> OpenStore(const std::string& spec) {
  const std::string sqlite = "sqlite:";
  const std::string redis = "redis://";
  if (spec.rfind(sqlite, 0) == 0 && spec.size() > sqlite.size()) {
    return std::make_unique<SqliteStore>(spec.substr(sqlite.size()));
  }
  if (spec.rfind(redis, 0) == 0) {
    const std::string address = spec.substr(redis.size());
    const auto colon = address.rfind(':');
    int port = 0;
    if (colon == std::string::npos || colon == 0) throw std::invalid_argument("expected redis://HOST:PORT");
    const char* first = address.data() + colon + 1;
    const char* last = address.data() + address.size();
    const auto parsed = std::from_chars(first, last, port);
    if (parsed.ec != std::errc() || parsed.ptr != last || port <= 0 || port > 65535) {
      throw std::invalid_argument("bad port in '" + spec + "'");
    }
    return std::make_unique<RedisStore>(address.substr(0, colon), port);
  }
  throw std::invalid_argument("unknown store '" + spec + "' (expected sqlite:FILE or redis://HOST:PORT)");
}

}  // namespace gridfall::server
