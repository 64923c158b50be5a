// Opens the store named on the command line, and the in-memory rate limiter stores start with.
#include "server/Store.h"

#include "server/RateLimiter.h"
#include "server/RedisStore.h"
#include "server/SqliteStore.h"

namespace gridfall::server {

// Makes a new limiter at each call and ignores the name, so two calls with the same name get
// separate limiters.
std::unique_ptr<RateLimit> Store::MakeRateLimiter(const std::string&, double perSecond, double burst) {
  return std::make_unique<RateLimiter>(perSecond, burst);
}

// Throws instead of falling back to ReportScore, which would record the score and silently drop
// its flag.
ScoreOutcome Store::RankScore(const std::string&, const std::string&, std::int64_t, bool) {
  throw StoreError("this store keeps no unticketed flags");
}

// Neither answer would do as a default: true would let one ticket count again and again, false
// would refuse a fresh one as used.
bool Store::UseTicket(const std::string&, std::int64_t) { throw StoreError("this store keeps no tickets"); }

std::string Store::ClaimDailyAttempt(const std::string&, const std::string&, const std::string&) {
  throw StoreError("this store keeps no daily attempts");
}

ReportLookup Store::LookUpReport(RateLimit& byAddress, const std::string& address, RateLimit& byToken,
                                 const std::string& tokenHash, const std::string& reportId) {
  ReportLookup lookup;
  lookup.allowed = tokenHash.empty() ? byAddress.Allow(address) : byAddress.AllowBoth(address, byToken, tokenHash);
  if (!lookup.allowed || tokenHash.empty()) return lookup;
  lookup.player = FindPlayer(tokenHash);
  // Report ids are looked up per player, so the same id sent by two players names two reports.
  // With an unknown token both fields stay empty while `allowed` is true.
  if (lookup.player && !reportId.empty()) lookup.kept = KeptAnswer(lookup.player->id, reportId);
  return lookup;
}

std::unique_ptr<Store> OpenStore(const std::string& spec, const StoreOptions& options) {
  const std::string sqlite = "sqlite:";
  // A bare "sqlite:" names no file and falls through to the exception at the end;
  // "sqlite:scores.db" opens "scores.db".
  if (spec.rfind(sqlite, 0) == 0 && spec.size() > sqlite.size()) {
    if (!options.readReplica.empty() || options.waitReplicas > 0) {
      throw std::invalid_argument("--read-replica and --wait-replicas need a Redis store");
    }
    return std::make_unique<SqliteStore>(spec.substr(sqlite.size()));
  }
  if (spec.rfind("redis://", 0) == 0 || spec.rfind("redis-sentinel://", 0) == 0) {
    // Held as a RedisStore until the return because WhyVolatile is not part of the Store
    // interface.
    auto store = std::make_unique<RedisStore>(RedisTarget::Parse(spec), options);
    if (!options.allowVolatile) {
      // An empty reason means there is nothing to object to.
      const std::string why = store->WhyVolatile();
      if (!why.empty()) {
        throw StoreError(why +
                         "; start Redis with --appendonly yes --appendfsync everysec (or always), or pass "
                         "--allow-volatile-store to accept losing acknowledged scores when Redis restarts");
      }
    }
    return store;
  }
  throw std::invalid_argument("unknown store '" + spec +
                              "' (expected sqlite:FILE, redis://HOST:PORT or redis-sentinel://HOST:PORT/NAME)");
}

}  // namespace gridfall::server
