// The connection pool and the Sentinel look-up: idle connections are reused, a failover starts afresh.
#include "server/RedisPool.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace gridfall::server {

namespace {

// Hands out Redis connections and finds the primary to connect to, either a fixed address or one
// asked of the Sentinels. Acquire reuses an idle connection or opens one, and Release puts it
// back. The generation number ties these together: each lease carries the one it began under, and
// Forget raises it after a failure, so older connections are not pooled again. The mutex guards
// the idle list, address and generation, and is let go during network calls.
std::pair<std::string, int> HostAndPort(const std::string& text, const std::string& spec) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) throw std::invalid_argument("expected HOST:PORT in '" + spec + "'");
  int port = 0;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  const auto parsed = std::from_chars(first, last, port);
  // The whole remainder must be a number, so "6379x" is refused. Port 0 is refused too, which
  // leaves it free to mean an unknown address in the pool.
  if (parsed.ec != std::errc() || parsed.ptr != last || port <= 0 || port > 65535) {
    throw std::invalid_argument("bad port in '" + spec + "'");
  }
  return {text.substr(0, colon), port};
}

}  // namespace

RedisTarget RedisTarget::Parse(const std::string& spec) {
  const std::string plain = "redis://";
  const std::string sentinel = "redis-sentinel://";
  RedisTarget target;
  if (spec.rfind(plain, 0) == 0) {
    target.addresses.push_back(HostAndPort(spec.substr(plain.size()), spec));
    return target;
  }
  if (spec.rfind(sentinel, 0) != 0) {
    throw std::invalid_argument("expected redis://HOST:PORT or redis-sentinel://HOST:PORT/NAME, not '" + spec + "'");
  }
  const std::string rest = spec.substr(sentinel.size());
  const auto slash = rest.find('/');
  if (slash == std::string::npos || slash + 1 >= rest.size()) {
    throw std::invalid_argument("expected redis-sentinel://HOST:PORT/NAME, not '" + spec + "'");
  }
  target.primaryName = rest.substr(slash + 1);
  std::string list = rest.substr(0, slash);
  // For "a:1,b:2" the start moves from 0 to 4 to 8, past the length of 7. The <= lets an empty
  // list or a trailing comma reach HostAndPort as an empty entry, which throws.
  for (std::size_t start = 0; start <= list.size();) {
    const auto comma = std::min(list.find(',', start), list.size());
    target.addresses.push_back(HostAndPort(list.substr(start, comma - start), spec));
    start = comma + 1;
  }
  return target;
}

RedisPool::RedisPool(RedisTarget target) : target_(std::move(target)) {
  if (const char* password = std::getenv("GRIDFALL_REDIS_PASSWORD")) password_ = password;
  if (!target_.sentinel()) address_ = target_.addresses.front();
}

RedisPool::~RedisPool() = default;

// Asks the Sentinels in their given order and takes the first usable answer, so one that is down
// costs a short time-out and not the look-up. If none answers, the error gives the last one's
// reason.
std::pair<std::string, int> RedisPool::LookUpPrimary() const {
  std::string why = "no Sentinel given";
  for (const auto& [host, port] : target_.addresses) {
    try {
      // Sentinels are asked without the data password: they usually have none of their own.
      RedisConnection sentinel(host, port, "", 0.5);
      const auto reply = sentinel.Command({"SENTINEL", "get-master-addr-by-name", target_.primaryName});
      // An unknown name does not come back as a pair, so the loop goes on to the next Sentinel.
      if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 2) {
        return HostAndPort(RedisConnection::Text(reply->element[0]) + ":" + RedisConnection::Text(reply->element[1]),
                           target_.primaryName);
      }
      why = "Sentinel " + host + ":" + std::to_string(port) + " knows no primary '" + target_.primaryName + "'";
    } catch (const std::exception& failure) {
      why = failure.what();
    }
  }
  throw StoreError("cannot find the Redis primary '" + target_.primaryName + "': " + why);
}

std::string RedisPool::CurrentAddress() {
  std::unique_lock lock(mutex_);
  if (address_.second == 0) {
    // The look-up can block on the network, so other threads must not wait for it. Two threads may
    // both look up, and the later result stands.
    lock.unlock();
    const auto found = LookUpPrimary();
    lock.lock();
    address_ = found;
  }
  return address_.first + ":" + std::to_string(address_.second);
}

RedisPool::Lease RedisPool::Acquire() {
  std::unique_lock lock(mutex_);
  if (!idle_.empty()) {
    Lease lease{std::move(idle_.back()), generation_};
    idle_.pop_back();
    return lease;
  }
  // Taken before connecting: if Forget runs meanwhile, this lease is already out of date and
  // Release will drop it.
  const unsigned long generation = generation_;
  auto address = address_;
  lock.unlock();
  // A failed look-up throws from here without raising the generation, as no server has been tried
  // yet.
  if (address.second == 0) address = LookUpPrimary();
  Lease lease{nullptr, generation};
  try {
    lease.connection = std::make_unique<RedisConnection>(address.first, address.second, password_);
    if (target_.sentinel()) {
      // Between a failover and the Sentinels' next word the old primary may be back as a replica.
      const auto role = lease.connection->Command({"ROLE"});
      if (role->type != REDIS_REPLY_ARRAY || role->elements == 0 ||
          RedisConnection::Text(role->element[0]) != "master") {
        throw StoreError("Redis at " + lease.connection->address() + " is not the primary (yet)");
      }
    }
  } catch (const StoreError&) {
    // Drops the remembered address as well when Sentinels are used, so the next Acquire asks them
    // again.
    Forget(generation);
    throw;
  }
  lock.lock();
  // Without the generation test, an address found before a failover could overwrite the reset made
  // by Forget.
  if (generation == generation_ && address_.second == 0) address_ = address;
  return lease;
}

void RedisPool::Release(Lease lease) {
  std::lock_guard lock(mutex_);
  // A connection from before a failover would still talk to the old primary.
  if (lease.generation == generation_) idle_.push_back(std::move(lease.connection));
}

void RedisPool::Forget(unsigned long generation) {
  std::lock_guard lock(mutex_);
  // Several leases of one generation may fail together. The first to report moves it from 3 to 4,
  // say; the rest still pass 3 and return here, sparing the new connections.
  if (generation != generation_) return;
  // The other idle connections went to the same server and most likely failed with it.
  ++generation_;
  idle_.clear();
  // A fixed address is kept, since there is nobody to ask for another.
  if (target_.sentinel()) address_ = {"", 0};
}

}  // namespace gridfall::server
