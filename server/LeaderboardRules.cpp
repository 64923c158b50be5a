// The leaderboard rules shared by every store.
#include "server/LeaderboardRules.h"

#include <algorithm>
#include <cstdio>

#include "records/ModeTable.h"
#include "server/DailyBoards.h"

namespace gridfall::server::LeaderboardRules {

// Holds the acceptance and ordering rules for boards, scores, names and player ids as functions
// without changing state. The fixed board list is built once from the mode table on first use and
// then shared by reference; the membership test and the error text both read it and add the daily
// boards separately, because those are recognised by pattern and not listed.
const std::vector<std::string>& Boards() {
  static const std::vector<std::string> boards = [] {
    std::vector<std::string> names;
    // The daily choice names no board of its own: each day has one.
    for (const ModeFacts& mode : ModeTable::kModes)
      if (std::string_view(mode.serverBoard) != DailyBoards::kChoice) names.push_back(mode.serverBoard);
    return names;
  }();
  return boards;
}

bool IsKnownBoard(std::string_view board) {
  const auto& boards = Boards();
  return std::find(boards.begin(), boards.end(), board) != boards.end() || DailyBoards::IsDailyBoard(board);
}

std::string BoardList() {
  std::string list;
  for (const std::string& board : Boards()) list += board + ", ";
  return list + "daily-YYYY-MM-DD";
}

bool IsScoreInRange(std::int64_t score) { return score >= 0 && score <= kMaxScore; }

bool IsValidName(std::string_view name) {
  // The empty test guards front() and back() below. Length is counted in bytes.
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
  });
}

std::string PlayerIdFor(std::int64_t sequence) {
  char text[24];
  // Zero padding makes 9 and 10 sort correctly as text: 000000000009 comes before 000000000010. A
  // number above twelve digits is printed in full and would break that order.
  std::snprintf(text, sizeof text, "%012lld", static_cast<long long>(sequence));
  return text;
}

// An equal score is no improvement, but a first score is, even 0.
bool Improves(std::optional<std::int64_t> best, std::int64_t score) { return !best || score > *best; }

bool RanksAbove(const ScoreEntry& a, const ScoreEntry& b) {
  if (a.score != b.score) return a.score > b.score;
  return a.player < b.player;
}

}  // namespace gridfall::server::LeaderboardRules
