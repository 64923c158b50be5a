// The stream run of gridfall-load: a worker draining a full stream, and reports through the stream end to end.
#include "bench/load/StreamLoad.h"

#include <hiredis/hiredis.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "bench/load/LoadFigures.h"
#include "server/LeaderboardRules.h"
#include "tests/support/BotReport.h"
#include "tests/support/LocalServers.h"

namespace gridfall::load {

namespace {

using Clock = std::chrono::steady_clock;

// Long games (some 300 moves where the bot gets there), the heaviest a worker verifies.
const std::vector<std::string>& LongGameBodies() {
  // Built once, on the first call, and shared read-only by the client threads afterwards. Two
  // modes of ten seeds each give 20 bodies.
  static const auto bodies = [] {
    std::vector<std::string> all;
    for (const auto mode : {GameMode::Classic, GameMode::Hard})
      for (std::uint64_t seed = 1; seed <= 10; ++seed) all.push_back(server::testing::LongBotGame(mode, seed).Body());
    return all;
  }();
  return bodies;
}

// Sends one command and waits for its answer. No reply, or one that is not an integer, comes back
// as -1, so a failed XLEN cannot pass for an empty stream.
long long Integer(redisContext* context, const std::vector<std::string>& arguments) {
  std::vector<const char*> pointers;
  std::vector<std::size_t> lengths;
  for (const auto& argument : arguments) {
    pointers.push_back(argument.c_str());
    lengths.push_back(argument.size());
  }
  // The lengths travel beside the pointers, so an argument needs no escaping. The pointers borrow
  // from `arguments`, which must stay unchanged until this call returns.
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(context, static_cast<int>(arguments.size()), pointers.data(), lengths.data()));
  // Copied out before the reply, which owns the number, is freed.
  const long long value = reply && reply->type == REDIS_REPLY_INTEGER ? reply->integer : -1;
  freeReplyObject(reply);
  return value;
}

// Reports a second that one worker with `threads` consumers drains from a stream of `count` entries.
double DrainRate(const StreamLoadSettings& settings, int threads) {
  local::LocalRedis redis;
  if (!redis.ready()) return 0;
  redisContext* context = redisConnect("127.0.0.1", redis.port());
  if (!context || context->err) return 0;
  const auto& bodies = LongGameBodies();
  // These calls only queue commands in the client's buffer, sparing a round trip for each entry.
  // Bodies repeat in turn: with 20 of them, entry 20 carries body 0 again, under another player.
  for (int i = 0; i < settings.reports; ++i) {
    // Each from a player of its own, so that every one ranks; no server waits for the answers.
    redisAppendCommand(context, "XADD gridfall:reports * player %s id %s body %b reply %s tag %d",
                       server::LeaderboardRules::PlayerIdFor(i + 1).c_str(), ("load-" + std::to_string(i)).c_str(),
                       bodies[i % bodies.size()].data(), bodies[i % bodies.size()].size(), "gridfall:answers:none", i);
  }
  // The first call flushes the queue. Exactly one reply must be read for each queued command, or
  // the XLEN below would receive an answer left over from an XADD.
  for (int i = 0; i < settings.reports; ++i) {
    void* reply = nullptr;
    redisGetReply(context, &reply);
    freeReplyObject(reply);
  }
  // Taken before the worker is constructed, so its start-up counts against the rate.
  const auto start = Clock::now();
  local::LocalVerifier worker(settings.verifier, redis.port(), "drain", {"--threads", std::to_string(threads)});
  double seconds = 0;
  // A worker that is not ready, or that takes over 120 s, leaves `seconds` at 0, which is reported
  // as a failure below.
  while (worker.ready() && Clock::now() - start < std::chrono::seconds(120)) {
    // XLEN falls when entries are deleted, not when they are merely acknowledged.
    if (Integer(context, {"XLEN", "gridfall:reports"}) == 0) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // An empty stream does not prove that the reports were ranked, so the boards are counted too.
  // The bodies are only Classic and Hard, and each player adds one member, so the sum must equal
  // the reports sent.
  const long long ranked =
      Integer(context, {"ZCARD", "gridfall:board:classic"}) + Integer(context, {"ZCARD", "gridfall:board:hard"});
  redisFree(context);
  if (seconds <= 0 || ranked != settings.reports) {
    std::fprintf(stderr, "gridfall-load: the worker ranked %lld of %d reports\n", ranked, settings.reports);
    return 0;
  }
  // For example, 3000 reports in 12 s make 250 a second.
  return settings.reports / seconds;
}

// Score reports of long games from `clients` players through one server, for `seconds`.
Figures ReportThrough(const StreamLoadSettings& settings, const std::vector<std::string>& extra, bool withWorker) {
  local::LocalRedis redis;
  if (!redis.ready()) return {};
  std::vector<std::string> arguments = {"--store",        redis.storeSpec(),
                                        "--token-rate",   "0",
                                        "--address-rate", "0",
                                        "--threads",      std::to_string(settings.clients + 8),
                                        "--request-log",  "/dev/null"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  local::LocalGridfallServer server(settings.server, arguments);
  // Declared after Redis and the server, so it is destroyed before them. It stays null for the
  // inline run.
  std::unique_ptr<local::LocalVerifier> worker;
  if (withWorker)
    worker =
        std::make_unique<local::LocalVerifier>(settings.verifier, redis.port(), "load", std::vector<std::string>{});
  if (!server.ready() || (worker && !worker->ready())) return {};
  const auto& bodies = LongGameBodies();
  // Sized before the threads start and never resized: each thread writes only its own element, so
  // no lock is needed.
  std::vector<Phase> phases(settings.clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < settings.clients; ++c) {
    // `c` is captured by value because the loop goes on changing it; the references stay valid
    // because the threads are joined before returning.
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(true);
      client.set_read_timeout(30);
      const auto player =
          client.Post("/api/players", "{\"name\":\"Load " + std::to_string(c) + "\"}", "application/json");
      if (!player || player->status != 201) return;
      const httplib::Headers bearer = {
          {"Authorization", "Bearer " + nlohmann::json::parse(player->body)["token"].get<std::string>()}};
      // Registration is done by now, outside the driven phase. Adding `c` staggers the clients: at
      // i = 0, client 3 sends body 3 while client 4 sends body 4.
      Drive(phases[c], settings.seconds, [&](long i) {
        const auto answer = client.Post("/api/scores", bearer, bodies[static_cast<std::size_t>(i + c) % bodies.size()],
                                        "application/json");
        return answer && answer->status == 200;
      });
    });
  }
  for (auto& thread : threads) thread.join();
  return Summarise(phases, settings.seconds);
}

}  // namespace

// True only if both drain runs reach 200 a second and the streamed run has requests and no errors;
// the inline run is printed for comparison and does not affect the result.
bool LoadReportStream(const StreamLoadSettings& settings) {
  // This loop also makes the bodies before any clock starts, so playing the bot games is never
  // timed.
  std::size_t moves = 0;
  for (const auto& body : LongGameBodies())
    moves += Replay::FromBase64(nlohmann::json::parse(body)["replay"].get<std::string>())->moves.size();
  std::printf(
      "one gridfall-verifier draining %d reports of long bot games (%zu games, Classic and Hard, %zu moves on "
      "average)\n",
      settings.reports, LongGameBodies().size(), moves / LongGameBodies().size());
  bool met = true;
  for (const int threads : {1, 2}) {
    const double rate = DrainRate(settings, threads);
    std::printf("  --threads %d: %.0f reports/s; target (>= 200 reports/s for one worker): %s\n", threads, rate,
                rate >= 200 ? "met" : "MISSED");
    met = met && rate >= 200;
  }
  std::printf("%d clients reporting long games for %.1f s through one server over one Redis\n", settings.clients,
              settings.seconds);
  std::printf("%-22s %-14s %9s %11s %9s %9s %7s\n", "verify", "operation", "requests", "requests/s", "p50 ms", "p99 ms",
              "errors");
  const Figures streamed = ReportThrough(settings, {"--verify", "stream"}, true);
  Print("stream, one worker", 22, "score report", streamed);
  Print("inline", 22, "score report", ReportThrough(settings, {"--verify", "inline"}, false));
  return met && streamed.errors == 0 && streamed.count > 0;
}

}  // namespace gridfall::load
