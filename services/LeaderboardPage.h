// What a leaderboard screen shows for one board, and where a provider's pages come from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gridfall {

struct LeaderboardRow {
  int rank = 0;
  std::string name;
  std::int64_t score = 0;
  bool mine = false;        // the local player's own row, picked out on the screen
  bool unticketed = false;  // the score came from a deal the server did not issue: marked on the screen
};

struct LeaderboardPage {
  bool available = false;  // false: the board could not be read (the server is down, say)
  std::vector<LeaderboardRow> rows;
  std::string footer;  // one line under the rows: the player's rank, or the recent games
};

// Where a provider's pages come from. The fetcher delivers the page of a board once, on the main
// thread, after the call has returned.
class LeaderboardSource {
 public:
  using Delivery = std::function<void(LeaderboardPage)>;
  using Fetcher = std::function<void(const std::string& board, Delivery delivery)>;
  explicit LeaderboardSource(Fetcher fetcher) : fetcher_(std::move(fetcher)) {}
  void Fetch(const std::string& board, Delivery delivery) { fetcher_(board, std::move(delivery)); }

 private:
  Fetcher fetcher_;
};

}  // namespace gridfall
