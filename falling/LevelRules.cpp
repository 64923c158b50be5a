// The tables of the clears: points, messages and their colours; the interval by level.
#include "falling/LevelRules.h"

namespace gridfall {

namespace {

struct Clear {
  int points;
  const char* message;
  const char* colour;
};
constexpr Clear kClears[] = {
    {40, "SINGLE!", "27FFFFFF"},
    {100, "DOUBLE!", "FFBB3EFF"},
    {300, "TRIPLE!", "28EA6AFF"},
    {1200, "QUADRUPLE!!!", "EA5529FF"},
};

const Clear* ClearOf(int rows) { return rows >= 1 && rows <= 4 ? &kClears[rows - 1] : nullptr; }

}  // namespace

int LevelRules::Points(int rows, int level) {
  const Clear* clear = ClearOf(rows);
  return clear ? clear->points * (level + 1) : 0;
}

float LevelRules::Interval(int level) {
  // From level 15 on the step would reach zero; a hair of rounding must not leave a near-zero
  // interval there, so anything at or below the fastest one is the fastest one.
  const float interval = firstInterval - intervalStep * static_cast<float>(level);
  return interval < fastestInterval + 1e-4f ? fastestInterval : interval;
}

std::string LevelRules::MessageText(int rows) {
  const Clear* clear = ClearOf(rows);
  return clear ? clear->message : "";
}

std::string LevelRules::MessageColourHex(int rows) {
  const Clear* clear = ClearOf(rows);
  return clear ? clear->colour : "";
}

}  // namespace gridfall
