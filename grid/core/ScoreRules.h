// What a placement is worth and when the score earns a magic hat.
#pragma once

#include <optional>

namespace gridfall::ScoreRules {

// 0, 10, 30, 60, 100, 150 for 0..5 lines at once, 210 for six or more.
int LineBonus(int lines);
// The piece's cells, the line bonus, and 10 points for every unit of count left on a cleared bomb.
int PlacementScore(int cells, int lines, int clearedBombCounts);
// The thousands reached when the score earns a hat now, or none: at most one hat per placement,
// and a thousand counts only once per game.
std::optional<int> HatAward(int pointsScored, int currentNumHatAdded);
// total + amount, held at the int limits instead of wrapping: a score or a hat count never overflows.
int SaturatingAdd(int total, int amount);

}  // namespace gridfall::ScoreRules
