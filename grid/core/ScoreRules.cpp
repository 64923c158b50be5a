// The line bonus table, the score of a placement and the every-thousand-points hat award.
#include "grid/core/ScoreRules.h"

#include <algorithm>
#include <array>
#include <limits>

namespace gridfall::ScoreRules {

int LineBonus(int lines) {
  static constexpr std::array<int, 7> kBonus = {0, 10, 30, 60, 100, 150, 210};
  if (lines <= 0) return 0;
  // Six or more lines share the last entry, which keeps the index within the table.
  return kBonus[lines < 6 ? lines : 6];
}

// Four cells, two lines and a cleared bomb with 3 left give 4 + 30 + 10 × 3 = 64.
int PlacementScore(int cells, int lines, int clearedBombCounts) {
  return cells + LineBonus(lines) + 10 * clearedBombCounts;
}

// Returns the thousand reached, not a number of hats: 2100 points with 0 recorded gives 2.
std::optional<int> HatAward(int pointsScored, int currentNumHatAdded) {
  const int thousands = pointsScored / 1000;
  if (pointsScored >= 1000 && thousands > currentNumHatAdded) return thousands;
  return std::nullopt;
}

int SaturatingAdd(int total, int amount) {
  // Added in the wider type, so the sum is exact before it is clamped.
  const long long sum = static_cast<long long>(total) + amount;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace gridfall::ScoreRules
