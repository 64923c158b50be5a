// The leaderboard rules shared by every store: which boards exist, what a valid report is, how entries rank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridfall::server {

// One player's best score on one board. Player ids are fixed-width decimal strings, so comparing
// them as text is comparing their registration order.
struct ScoreEntry {
  std::string player;
  std::int64_t score = 0;
};

// A ranked row of a leaderboard, as the API returns it.
struct RankedEntry {
  int rank = 0;  // from 1
  std::string player;
  std::string name;
  std::int64_t score = 0;
  bool unticketed = false;  // the best came from a game the server did not deal
};

namespace LeaderboardRules {

// The boards of the grid game, one per mode, and the daily boards ("daily-YYYY-MM-DD"); no other
// board id is accepted.
const std::vector<std::string>& Boards();
bool IsKnownBoard(std::string_view board);
// The boards as error messages list them: "classic, bomb, hard, daily-YYYY-MM-DD".
std::string BoardList();

// Scores a grid game can reach: non-negative and far below anything real play could make.
constexpr std::int64_t kMaxScore = 100'000'000;
bool IsScoreInRange(std::int64_t score);

// Display names: 1 to 24 characters of letters, digits, spaces, '-' and '_', not starting or
// ending with a space.
constexpr std::size_t kMaxNameLength = 24;
bool IsValidName(std::string_view name);

// The player id of the n-th registration (n from 1), fixed width so that text order is number order.
std::string PlayerIdFor(std::int64_t sequence);

// Only a better score replaces a player's best.
bool Improves(std::optional<std::int64_t> best, std::int64_t score);

// The order of a board: the higher score first; on equal scores the player who registered first.
bool RanksAbove(const ScoreEntry& a, const ScoreEntry& b);

// The number of rows a leaderboard read may ask for, and the count when it asks for none.
constexpr int kDefaultTopCount = 10;
constexpr int kMaxTopCount = 100;

}  // namespace LeaderboardRules
}  // namespace gridfall::server
