// A board's order worked out the slow, obvious way: counting and sorting by the rules' RanksAbove.
#include "tests/support/BoardOrder.h"

#include <algorithm>

namespace gridfall::server::LeaderboardRules {

int RankAmong(const std::vector<ScoreEntry>& entries, const ScoreEntry& entry) {
  const auto above =
      std::count_if(entries.begin(), entries.end(), [&](const ScoreEntry& other) { return RanksAbove(other, entry); });
  return static_cast<int>(above) + 1;
}

std::vector<ScoreEntry> Top(std::vector<ScoreEntry> entries, std::size_t count) {
  std::sort(entries.begin(), entries.end(), RanksAbove);
  if (entries.size() > count) entries.resize(count);
  return entries;
}

}  // namespace gridfall::server::LeaderboardRules
