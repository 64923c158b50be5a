// Points by rows and level, the level by rows, the fall interval by level, and the clear messages.
#pragma once

#include <string>

namespace gridfall {

class LevelRules {
 public:
  static constexpr float firstInterval = 0.4f;
  static constexpr float intervalStep = 0.025f;
  static constexpr float fastestInterval = 0.025f;
  static constexpr float turboFactor = 0.25f;
  static constexpr int rowsPerLevel = 10;

  static int Level(int rowsCleared) { return rowsCleared / rowsPerLevel; }
  // 40, 100, 300 or 1200 for one to four rows, times (level + 1); 0 for any other count.
  static int Points(int rows, int level);
  // The seconds per row of fall: 0.4 at level 0, 0.025 less per level, never below 0.025.
  static float Interval(int level);
  // The interval in force: the level's, or a quarter of it while the turbo is held.
  static float FallInterval(int level, bool turbo) { return Interval(level) * (turbo ? turboFactor : 1.0f); }
  // "SINGLE!" to "QUADRUPLE!!!", and the hex text of its colour; empty outside 1 to 4.
  static std::string MessageText(int rows);
  static std::string MessageColourHex(int rows);
};

}  // namespace gridfall
