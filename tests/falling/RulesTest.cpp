// The falling-block rules without a scene: side and fall tests, the drop, full rows, the turn
// with its kicks, points and the fall interval.
#include <gtest/gtest.h>

#include "falling/LevelRules.h"
#include "falling/RotationRules.h"
#include "falling/WellRules.h"

namespace gridfall {
namespace {

using Piece = WellRules::Piece;

// An I piece lying on `row`, its pivot (child 1) at `column`.
Piece LyingI(int row, int column) { return {{{row, column - 1}, {row, column}, {row, column + 1}, {row, column + 2}}}; }
Piece StandingI(int row, int column) {
  return {{{row - 1, column}, {row, column}, {row + 1, column}, {row + 2, column}}};
}

TEST(WellRules, SideAndFallTestsStopAtWallsBottomAndLockedCells) {
  WellRules::Space space{};
  EXPECT_FALSE(WellRules::ShouldMoveLeft(space, LyingI(5, 1)));
  EXPECT_TRUE(WellRules::ShouldMoveRight(space, LyingI(5, 1)));
  EXPECT_FALSE(WellRules::ShouldMoveRight(space, LyingI(5, 7)));
  EXPECT_FALSE(WellRules::ShouldMoveDown(space, LyingI(20, 4)));
  space[6][3] = 1;
  EXPECT_FALSE(WellRules::ShouldMoveDown(space, LyingI(5, 4)));
  space[5][2] = 1;
  EXPECT_FALSE(WellRules::ShouldMoveLeft(space, LyingI(5, 4)));
  EXPECT_FALSE(WellRules::Fits(space, LyingI(5, 2)));
  EXPECT_FALSE(WellRules::Fits(space, LyingI(5, 8)));
}

TEST(WellRules, DropDistanceIsTheFewestFreeRowsBelowAnyCell) {
  WellRules::Space space{};
  EXPECT_EQ(WellRules::DropDistance(space, LyingI(0, 4)), 20);
  space[12][5] = 1;
  EXPECT_EQ(WellRules::DropDistance(space, LyingI(0, 4)), 11);
  EXPECT_EQ(WellRules::DropDistance(space, LyingI(11, 4)), 0);
}

TEST(WellRules, TwoSeparateFullRowsAreFoundTopFirstAndBothDropsApply) {
  WellRules::Space space{};
  for (int column = 0; column < WellRules::nCol; ++column) space[15][column] = space[18][column] = 1;
  space[14][0] = 1;  // above both rows: falls two rows
  space[17][3] = 1;  // between them: falls one row
  space[19][9] = 1;  // below them: stays
  const std::vector<int> rows = WellRules::FullRows(space);
  ASSERT_EQ(rows, (std::vector<int>{15, 18}));
  for (const int row : rows) {
    for (int column = 0; column < WellRules::nCol; ++column) space[row][column] = 0;
    WellRules::DropRowsAbove(space, row, 0);
  }
  WellRules::Space expected{};
  expected[16][0] = expected[18][3] = expected[19][9] = 1;
  EXPECT_EQ(space, expected);
}

TEST(RotationRules, TheTableTurnsRowColumnAndDiagonalCellsCounterClockwise) {
  const WellCell pivot{10, 5};
  struct Case {
    WellCell cell, target;
  };
  // On screen, with rows counting down: right of the pivot goes above it, above goes left, and so on.
  const Case cases[] = {
      {{10, 5}, {10, 5}}, {{10, 6}, {9, 5}},  {{9, 5}, {10, 4}},
      {{10, 4}, {11, 5}}, {{11, 5}, {10, 6}}, {{11, 6}, {9, 6}},  // below right goes above right
      {{9, 4}, {11, 4}},                                          // above left goes below left
      {{11, 4}, {11, 6}},                                         // below left goes below right
      {{9, 6}, {9, 4}},                                           // above right goes above left
      {{11, 7}, {11, 7}},                                         // off the lines: left where it is
  };
  for (const Case& c : cases) {
    const WellCell got = RotationRules::Target(c.cell, pivot);
    EXPECT_EQ(got, c.target) << "cell " << c.cell.row << "," << c.cell.column;
  }
}

TEST(RotationRules, WallsAndSideCellsKickAndAKickStaysWhenTheTurnIsStillRefused) {
  WellRules::Space space{};
  // Standing against the right wall, the turn would put cells in columns 10 and 11: two steps left.
  RotationRules::Result turn = RotationRules::Rotate(space, StandingI(10, 9));
  EXPECT_TRUE(turn.turned);
  EXPECT_EQ(turn.shift, -2);
  EXPECT_EQ(turn.cells, (Piece{{{10, 6}, {10, 7}, {10, 8}, {10, 9}}}));
  // Against the left wall it steps right.
  turn = RotationRules::Rotate(space, StandingI(10, 0));
  EXPECT_TRUE(turn.turned);
  EXPECT_EQ(turn.shift, 1);
  // Lying on the top row, the turn would reach above it: refused, nothing moves.
  turn = RotationRules::Rotate(space, LyingI(0, 4));
  EXPECT_FALSE(turn.turned);
  EXPECT_EQ(turn.shift, 0);
  EXPECT_EQ(turn.cells, LyingI(0, 4));
  // A filled target in another row than the cell's own refuses.
  space[9][4] = 1;
  EXPECT_FALSE(RotationRules::Rotate(space, LyingI(10, 4)).turned);
  // A filled target in the cell's own row kicks away from it: an S whose lower left cell would
  // turn onto a locked cell steps left and turns there.
  space = {};
  space[11][6] = 1;
  const Piece s{{{10, 6}, {10, 5}, {11, 5}, {11, 4}}};
  turn = RotationRules::Rotate(space, s);
  EXPECT_EQ(turn.shift, -1);
  EXPECT_TRUE(turn.turned);
  // Kicked left off the wall twice, then refused by a locked cell in the turned row: the steps stay.
  space = {};
  space[10][6] = 1;
  turn = RotationRules::Rotate(space, StandingI(10, 9));
  EXPECT_FALSE(turn.turned);
  EXPECT_EQ(turn.shift, -2);
}

TEST(RotationRules, AKickThatWouldUndoThePreviousOneIsRefused) {
  WellRules::Space space{};
  // The cell two above the pivot turns off the left wall (kick right); moved there, the cell
  // below left turns onto a locked cell in its own row (kick left): back and forth for ever,
  // so the second kick is refused.
  space[11][3] = 1;
  const Piece piece{{{8, 1}, {10, 1}, {11, 0}, {9, 1}}};
  const RotationRules::Result turn = RotationRules::Rotate(space, piece);
  EXPECT_FALSE(turn.turned);
  EXPECT_EQ(turn.shift, 1);
}

TEST(LevelRules, PointsByRowsAndLevel) {
  struct Case {
    int rows, level, points;
  };
  const Case cases[] = {{1, 0, 40}, {2, 1, 200}, {3, 0, 300}, {4, 2, 3600}, {0, 3, 0}, {5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(LevelRules::Points(c.rows, c.level), c.points) << c.rows << " rows";
  EXPECT_EQ(LevelRules::MessageText(4), "QUADRUPLE!!!");
  EXPECT_EQ(LevelRules::MessageColourHex(2), "FFBB3EFF");
  EXPECT_EQ(LevelRules::MessageText(0), "");
}

TEST(LevelRules, TheIntervalFallsByLevelToAFloorAndTurboIsAQuarterOfIt) {
  EXPECT_FLOAT_EQ(LevelRules::Interval(0), 0.4f);
  EXPECT_FLOAT_EQ(LevelRules::Interval(3), 0.325f);
  EXPECT_FLOAT_EQ(LevelRules::Interval(15), 0.025f);
  EXPECT_FLOAT_EQ(LevelRules::Interval(16), 0.025f);
  EXPECT_FLOAT_EQ(LevelRules::Interval(40), 0.025f);
  EXPECT_FLOAT_EQ(LevelRules::FallInterval(1, true), 0.375f / 4);
  EXPECT_EQ(LevelRules::Level(34), 3);
}

}  // namespace
}  // namespace gridfall
