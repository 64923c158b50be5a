// The grid game's rules that need no scene: catalogue and rotations, colour deal, fit tests and search
// order, full lines, scores and hat awards, layout, lift and hat hover.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "grid/BlockRandomData.h"
#include "grid/DragRules.h"
#include "grid/GameController.h"
#include "grid/LayoutRules.h"
#include "grid/core/FitRules.h"
#include "grid/core/LineRules.h"
#include "grid/core/ScoreRules.h"
#include "platform/Random.h"

namespace gridfall {

namespace {

// Rows top to bottom, '#' a cell, as the shapes are drawn.
std::vector<std::string> Rows(const ShapeMatrix& m) {
  // The strings are indexed row first, [y][x], while the matrix takes column first, At(x, y).
  std::vector<std::string> rows(m.Height(), std::string(m.Width(), '.'));
  for (int x = 0; x < m.Width(); ++x)
    for (int y = 0; y < m.Height(); ++y)
      if (m.At(x, y)) rows[y][x] = '#';
  return rows;
}

// A solid rectangle with every cell set, so Bar(2, 2) is a square and Bar(1, 5) an upright bar of
// five.
ShapeMatrix Bar(int width, int height) {
  ShapeMatrix m(width, height);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) m.Set(x, y, 1);
  return m;
}

// Occupancy is indexed column first. The braces start every cell as free; the given cells must lie
// on the board, as nothing checks the indexes.
FitRules::Occupancy Filled(const std::vector<CellIndex>& cells) {
  FitRules::Occupancy filled{};
  for (CellIndex cell : cells) filled[cell.column][cell.row] = true;
  return filled;
}

const std::vector<ShapeMatrixPtr>& Hard() { return BlockRandomData::getSharedInstance().shapeDataHard; }

}  // namespace

TEST(Catalogue, ClassicSharesTheFirstNineShapesOfHard) {
  const BlockRandomData& data = BlockRandomData::getSharedInstance();
  ASSERT_EQ(data.shapeData.size(), 9u);
  ASSERT_EQ(data.shapeDataHard.size(), 29u);
  // Compares the pointers and not the contents: both catalogues must hold the very same matrix
  // objects.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(data.shapeData[i].get(), data.shapeDataHard[i].get());
  // The number of set cells of each Hard shape, in catalogue order. Other tests pick shapes by
  // index, so a reordering that changes these counts shows up here.
  const int cells[29] = {1, 2, 3, 4, 5, 3, 5, 9, 4, 2, 2, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  for (int i = 0; i < 29; ++i) {
    const auto& values = data.shapeDataHard[i]->Values();
    EXPECT_EQ(std::count(values.begin(), values.end(), 1), cells[i]) << "shape " << i;
  }
  EXPECT_EQ(Rows(*data.shapeDataHard[18]), (std::vector<std::string>{"..##", "###."}));
}

TEST(Catalogue, TurnsAnAsymmetricShapeFourWays) {
  const ShapeMatrixPtr shape = Hard()[18];  // ..## / ###.
  // Rotation 0 hands back the catalogue's own pointer, with no copy made.
  EXPECT_EQ(BlockRandomData::getRotatedMatrix(0, shape).get(), shape.get());
  // The rotation number does not count quarter turns. Here 1 is the half turn, 2 the quarter turn
  // clockwise and 3 the quarter turn anticlockwise. Swapping them would change which piece a given
  // random draw produces.
  EXPECT_EQ(Rows(*BlockRandomData::getRotatedMatrix(1, shape)), (std::vector<std::string>{".###", "##.."}));
  EXPECT_EQ(Rows(*BlockRandomData::getRotatedMatrix(2, shape)), (std::vector<std::string>{"#.", "#.", "##", ".#"}));
  EXPECT_EQ(Rows(*BlockRandomData::getRotatedMatrix(3, shape)), (std::vector<std::string>{"#.", "##", ".#", ".#"}));
  // A number outside 0 to 3 gives null, not a wrapped-around turn.
  EXPECT_EQ(BlockRandomData::getRotatedMatrix(4, shape), nullptr);
  EXPECT_EQ(BlockRandomData::getRotatedMatrix(-1, shape), nullptr);
  // Turning never touches the catalogue's own matrix.
  EXPECT_EQ(Rows(*shape), (std::vector<std::string>{"..##", "###."}));
}

TEST(Catalogue, DealsEachRunOfSevenShapesAPermutationOfTheColours) {
  for (GameMode mode : {GameMode::Classic, GameMode::Hard}) {
    // A fixed seed makes the deal the same on every run.
    Random::Shared().Seed(11);
    BlockRandomData::RandomShapeColors(mode);
    const auto& colours = BlockRandomData::getSharedInstance().randomShapeColors;
    ASSERT_EQ(colours.size(), mode == GameMode::Hard ? 29u : 9u);
    // The last run may be short: 9 colours split into 7 and 2, and 29 into four runs of 7 and a
    // single one.
    for (std::size_t first = 0; first < colours.size(); first += 7) {
      const std::size_t last = std::min(first + 7, colours.size());
      // A set drops repeats, so its size equals the length of the run only if all the colours in
      // it differ. With the range check below, a full run of seven is then a permutation of 0 to
      // 6.
      const std::set<int> run(colours.begin() + first, colours.begin() + last);
      EXPECT_EQ(run.size(), last - first) << "run from " << first;
      EXPECT_TRUE(std::all_of(run.begin(), run.end(), [](int c) { return c >= 0 && c < 7; }));
    }
  }
}

TEST(Catalogue, SmallDrawIsTheSingleCellInShapeZerosColour) {
  BlockRandomData::RandomShapeColors(GameMode::Hard);
  for (int draw = 0; draw < 8; ++draw) {  // whatever quarter turn comes with it
    // The colour comes back through this reference argument. It starts at -1, which is no valid
    // colour, so a draw that left it untouched would fail.
    int colour = -1;
    const ShapeMatrixPtr drawn = BlockRandomData::getRandomShapeData2(GameMode::Hard, true, colour);
    // Compared by value, since a turned single cell may be another object than the catalogue's.
    EXPECT_EQ(*drawn, *Hard()[0]);
    EXPECT_EQ(colour, BlockRandomData::getSharedInstance().randomShapeColors[0]);
  }
}

TEST(FitRules, FitsOnlyInsideTheBoardAndOnFreeCells) {
  const ShapeMatrix bar = Bar(1, 5);
  const FitRules::Occupancy empty{};
  struct Case {
    CellIndex at;
    bool fits;
  } cases[] = {
      {{0, 5}, true},   // rows 5..9
      {{0, 6}, false},  // 6 + 5 - 1 = 10
      {{9, 0}, true},  {{10, 0}, false}, {{-1, 0}, false}, {{0, -1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FitRules::FitsAt(empty, bar, c.at), c.fits) << c.at.column << ", " << c.at.row;
  // From row 5 the bar covers rows 5 to 9, so the one filled cell at its lower end is enough to
  // refuse it.
  EXPECT_FALSE(FitRules::FitsAt(Filled({{0, 9}}), bar, {0, 5}));
  // Empty places of a shape may cover filled cells.
  EXPECT_TRUE(FitRules::FitsAt(Filled({{1, 1}}), *Hard()[5], {0, 0}));
}

TEST(FitRules, SearchTakesTheLeftmostTrayPieceThatFitsAnywhere) {
  // Only column 9 is free from row 5 down: the single cell fits there, the bar of five fits too.
  std::vector<CellIndex> cells;
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r)
      if (!(c == 9 && r >= 5)) cells.push_back({c, r});
  const FitRules::Occupancy filled = Filled(cells);
  const ShapeMatrix square = Bar(2, 2), bar = Bar(1, 5), single = Bar(1, 1);
  // The square needs two free columns and fits nowhere. The bar at index 1 then wins over the
  // single cell because it comes first, not because it is larger.
  EXPECT_EQ(FitRules::FirstFittingPiece(filled, {&square, &bar, &single}), 1);
  // Null stands for an empty slot. It is skipped but still counted, so the result is an index into
  // the list as passed.
  EXPECT_EQ(FitRules::FirstFittingPiece(filled, {nullptr, &single, &bar}), 1);
  EXPECT_EQ(FitRules::FirstFittingPiece(filled, {&square}), std::nullopt);
  EXPECT_EQ(FitRules::FirstFittingPiece(filled, {}), std::nullopt);
  // Column 9 has exactly five free cells, rows 5 to 9, which leaves the bar a single possible
  // place.
  EXPECT_EQ(FitRules::FirstFit(filled, bar), (CellIndex{9, 5}));
}

TEST(FitRules, TopLeftIndexGivesBordersToTheCellRightOrBelow) {
  const Vec2 first{0, 0};
  const float pitch = 0.5f;
  EXPECT_EQ(FitRules::TopLeftIndex({0.25f, 0}, first, pitch, pitch), (CellIndex{1, 0}));  // border of 0 and 1
  EXPECT_EQ(FitRules::TopLeftIndex({0.24f, 0}, first, pitch, pitch), (CellIndex{0, 0}));
  EXPECT_EQ(FitRules::TopLeftIndex({0, -0.25f}, first, pitch, pitch), (CellIndex{0, 1}));  // border of rows 0 and 1
  // The index is not clamped to the board: 0.26 to the left is 0.52 of a cell and gives column -1.
  // Rejecting such places is left to the fit test.
  EXPECT_EQ(FitRules::TopLeftIndex({-0.26f, 0.3f}, first, pitch, pitch), (CellIndex{-1, -1}));
  EXPECT_EQ(FitRules::TopLeftIndex({2.0f, -4.5f}, first, pitch, pitch), (CellIndex{4, 9}));
}

TEST(LineRules, FindsFullColumnsAndRowsThatTheBoxSpans) {
  std::vector<CellIndex> cells;
  for (int i = 0; i < 10; ++i) {
    cells.push_back({i, 1});  // row 1
    cells.push_back({1, i});  // column 1
    cells.push_back({i, 7});  // row 7, outside the box below
  }
  // The box covers columns 0 and 1 and rows 0 and 1. Row 7 is full too but is not reported, so the
  // box passed in must cover the whole piece just placed.
  const auto lines = LineRules::FindFullLines(Filled(cells), {0, 0}, 2, 2);
  EXPECT_EQ(lines.columns, std::vector<int>{1});
  EXPECT_EQ(lines.rows, std::vector<int>{1});
  EXPECT_EQ(lines.count(), 2);
  EXPECT_FLOAT_EQ(LineRules::ShrinkDelay(3, 10), 0.15f);
  EXPECT_FLOAT_EQ(LineRules::ShrinkDuration(10), 0.05f);
  // The first cell's burst delay is negative and is returned as it is, not raised to zero.
  EXPECT_FLOAT_EQ(LineRules::BurstDelay(0, 10), -0.05f);
}

TEST(ScoreRules, LineBonusAndPlacementScore) {
  // Each further line adds 10 more than the one before: 10, then 20 for 30, then 30 for 60, up to
  // 210 at six lines. Seven lines stay at 210.
  const int bonus[] = {0, 10, 30, 60, 100, 150, 210, 210};
  for (int lines = 0; lines < 8; ++lines) EXPECT_EQ(ScoreRules::LineBonus(lines), bonus[lines]) << lines;
  EXPECT_EQ(ScoreRules::PlacementScore(3, 1, 0), 13);
  EXPECT_EQ(ScoreRules::PlacementScore(9, 6, 0), 219);
  // One cell and one line make 11; the third argument, 4, adds the other 40.
  EXPECT_EQ(ScoreRules::PlacementScore(1, 1, 4), 51);
}

TEST(ScoreRules, AdditionsHoldAtTheIntLimits) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // A sum past either limit is held at that limit: 219 added to three below the maximum gives the
  // maximum. Operands of opposite sign cannot overflow, so the minimum plus the maximum is exactly
  // -1.
  struct Case {
    int total, amount, sum;
  } cases[] = {{10, 5, 15}, {kMax - 3, 219, kMax}, {kMax, 1, kMax}, {kMin, -1, kMin}, {kMin, kMax, -1}};
  for (const Case& c : cases) EXPECT_EQ(ScoreRules::SaturatingAdd(c.total, c.amount), c.sum) << c.total;
}

TEST(ScoreRules, OneHatPerNewThousandAtMostOncePerPlacement) {
  // earned is the last thousand already accounted for, and award is its new value, not a number of
  // hats. With 1 earned, 3010 points give 3, so the thousand at 2000 is not paid out later. No
  // value means no new thousand was reached.
  struct Case {
    int points, earned;
    std::optional<int> award;
  } cases[] = {
      {990, 0, std::nullopt},  {1010, 0, 1}, {3010, 1, 3},  // 1990 -> 3010: one hat, both thousands spent
      {3990, 3, std::nullopt}, {4000, 3, 4}, {2505, 0, 2},  // a resumed game starts from 0 earned
      {2900, 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreRules::HatAward(c.points, c.earned), c.award) << c.points;
}

TEST(LayoutRules, PortraitViewLeavesFiveUnitsForTheBoard) {
  // The canvas has 100 units to one view unit, so 150 becomes 1.5 and 200 becomes 2. Five units of
  // board centred on 0.5 reach from 3 down to -2, which leaves 2 above it and 3 below, in a view
  // 10 high.
  const auto layout = LayoutRules::ComputeGridLayout({5.625f, 10}, 150, 200);
  EXPECT_FLOAT_EQ(layout.bannerHeight, 1.5f);
  EXPECT_FLOAT_EQ(layout.expectedBoardHeight, 5);
  EXPECT_FLOAT_EQ(layout.trayY, -2.75f);
  EXPECT_FLOAT_EQ(layout.boardY, 0.5f);
  EXPECT_FLOAT_EQ(layout.canvasHalfSize.x, 281.25f);
  EXPECT_FLOAT_EQ(layout.canvasHalfSize.y, 500);
  // The board's side jumps where the granted height reaches 0.9 of the width.
  EXPECT_FLOAT_EQ(LayoutRules::BoardSize(4.5f, 5), 4.5f);
  // Just under the limit of 0.9 * 5 = 4.5 the side drops to 0.8 * 4.49 = 3.592, while at exactly
  // 4.5 the board takes the full height.
  EXPECT_FLOAT_EQ(LayoutRules::BoardSize(4.49f, 5), 0.8f * 4.49f);
  // The slots are a third of the view's width apart, 5.625 / 3 = 1.875, with the middle one at 0.
  EXPECT_FLOAT_EQ(LayoutRules::TraySlotX(0, 5.625f), -1.875f);
  EXPECT_FLOAT_EQ(LayoutRules::TraySlotX(2, 5.625f), 1.875f);
}

TEST(DragRules, LiftAndHatHoverScale) {
  EXPECT_FLOAT_EQ(DragRules::LiftHeight(0.52f, 0.5f), 1.25f);
  // Half of 2.6 plus 0.5 is 1.8. The same sum for 0.52 would be only 0.76, yet the line above
  // expects 1.25: small pieces are lifted further than that sum.
  EXPECT_FLOAT_EQ(DragRules::LiftHeight(2.6f, 0.5f), 1.8f);
  // The longer side, 1.56, is scaled down to 0.8. A longer side of 1.0, as in the next check,
  // keeps scale 1, so the scale jumps rather than changing smoothly.
  EXPECT_NEAR(DragRules::HatHoverScale(1.56f, 1.04f, 1, 1, 1), 0.8f / 1.56f, 1e-6f);
  EXPECT_FLOAT_EQ(DragRules::HatHoverScale(1.0f, 0.52f, 1, 1, 1), 1);
}

}  // namespace gridfall
