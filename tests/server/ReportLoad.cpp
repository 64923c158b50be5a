// The load of the durability and failover tests: plain keep-alive clients, each writing only its own record.
#include "tests/server/ReportLoad.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "server/Tokens.h"
#include "tests/server/BotReport.h"

namespace gridfall::server::testing {

// The slots are all made before the first thread starts and the vector is not resized later,
// because each thread keeps a reference to its own slot. Ports are dealt in turn: with 12 clients
// on 3 ports, client 4 gets ports[1]. The list of ports must not be empty.
ReportLoad::ReportLoad(std::vector<int> ports, int clients) : clients_(static_cast<std::size_t>(clients)) {
  for (int i = 0; i < clients; ++i) {
    const int port = ports[static_cast<std::size_t>(i) % ports.size()];
    threads_.emplace_back([this, i, port] { Client(i, port); });
  }
}

namespace {

// The games the clients report, over and over: the server proves each one.
const std::vector<BotReport>& Games() {
  // The static is built once, by whichever client thread gets here first, while the others wait;
  // after that they all only read it.
  static const std::vector<BotReport> games = BotGamesByScore(GameMode::Classic, 24);
  return games;
}

}  // namespace

void ReportLoad::Client(int index, int port) {
  Acknowledged& mine = clients_[static_cast<std::size_t>(index)];
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  // A client looks at stop_ only between requests, so these timeouts also limit how long Stop can
  // be held up by a server that does not answer.
  client.set_connection_timeout(2);
  client.set_read_timeout(5);
  const std::string name = "Load " + std::to_string(index);
  // If the load is stopped before registration succeeds, the token stays empty. The report loop is
  // then skipped as well, since stop_ is not set back.
  while (!stop_ && mine.token.empty()) {
    const auto answer = client.Post("/api/players", nlohmann::json{{"name", name}}.dump(), "application/json");
    if (answer && answer->status == 201) {
      const auto body = nlohmann::json::parse(answer->body);
      mine.player = body["player"];
      mine.token = body["token"];
    } else {
      ++failed_;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  const httplib::Headers bearer = {{"Authorization", "Bearer " + mine.token}};
  const std::vector<BotReport>& games = Games();
  // Client i starts at game i, so neighbours send different games at the same moment, and the
  // modulo starts the list over when it ends.
  for (std::size_t i = static_cast<std::size_t>(index); !stop_; ++i) {
    const BotReport& game = games[i % games.size()];
    const auto answer = client.Post("/api/scores", bearer, game.Body(), "application/json");
    if (answer && answer->status == 200) {
      // The maximum is kept because scores drop again when the list starts over. Only a 200
      // counts: without an answer, nothing was promised.
      mine.best = std::max(mine.best, game.score);
      ++acknowledged_;
    } else {
      ++failed_;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

void ReportLoad::Stop() {
  // Each thread finishes the request it is in before it can be joined. Clearing the list makes a
  // second Stop harmless, which is needed since Missing and the destructor both call it.
  stop_ = true;
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

bool ReportLoad::WaitForMoreReports(long count) const {
  const long target = acknowledged_.load() + count;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (acknowledged_.load() < target) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::vector<std::string> ReportLoad::Missing(Store& store) {
  // Once the threads are joined, the slots can be read without a lock and no new report can change
  // the store during the comparison.
  Stop();
  std::vector<std::string> missing;
  for (const Acknowledged& client : clients_) {
    if (client.token.empty()) continue;
    const auto player = store.FindPlayer(Tokens::Hash(client.token));
    if (!player || player->id != client.player) {
      missing.push_back("registration of " + client.player);
      continue;
    }
    if (client.best < 0) continue;
    const auto row = store.Rank("classic", client.player);
    // A higher score is fine, because a report can be stored and its answer lost. With a best of
    // 90, a row of 120 passes and a row of 80 is reported as missing.
    if (!row || row->score < client.best) {
      missing.push_back("score " + std::to_string(client.best) + " of " + client.player + " (found " +
                        (row ? std::to_string(row->score) : std::string("none")) + ")");
    }
  }
  return missing;
}

}  // namespace gridfall::server::testing
