// Sample records of every shape for the tests, the benchmarks and the fuzz seeds; the game never uses them.
#include "tests/support/RecordSamples.h"

#include <limits>

namespace gridfall {

// Each call makes new matrices, so pieces share a shape only when they are built from one returned
// array. AllModes and Full therefore call this once and pass the result to each Grid call.
RecordSamples::Shapes RecordSamples::CommonShapes() {
  return {std::make_shared<const IntMatrix>(IntMatrix{{1}}),
          std::make_shared<const IntMatrix>(IntMatrix{{1, 0, 1}, {1, 1, 1}}),
          std::make_shared<const IntMatrix>(IntMatrix{{1, 1, 1, 1, 1}}),
          std::make_shared<const IntMatrix>(IntMatrix{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}})};
}

// Neither 7 nor 3 is a multiple of 5, so one cell in each run of five along either index is empty.
// With seed 2, [3, 4] gives 21 + 12 + 2 = 35 and no tile, while [3, 5] gives 38 and a tile of (3 +
// 10 + 2) % 7 = 1 and 15 % 10 = 5.
std::optional<TileData> RecordSamples::PatternTile(int seed, int a, int b) {
  if ((a * 7 + b * 3 + seed) % 5 == 0) return std::nullopt;
  return TileData{(a + 2 * b + seed) % 7, seed % 3 == 2 ? (a * b) % 10 : 0};
}

std::shared_ptr<GameProgressGrid> RecordSamples::Grid(int seed, bool full, const Shapes& shapes) {
  auto save = std::make_shared<GameProgressGrid>();
  for (int column = 0; column < GameProgressGrid::columns; ++column) {
    for (int row = 0; row < GameProgressGrid::rows; ++row) {
      save->matrix[column][row] = full ? TileData{(column + row + seed) % 7, seed % 3 == 2 ? (column * row) % 10 : 0}
                                       : PatternTile(seed, column, row);
    }
  }
  // The seed must not be negative, as seed % 4 indexes the shapes. Seed 3 takes shapes 3, 0 and 3,
  // paired with 3, 4 and 5.
  save->SaveBlockList({BlockData{shapes[seed % 4], seed % 7}, BlockData{shapes[(seed + 1) % 4], (seed + 1) % 7},
                       BlockData{shapes[seed % 4], (seed + 2) % 7}});
  save->pointsScored = 1000 * seed + 37;
  save->bombGenerateCount = seed % 5;
  return save;
}

std::shared_ptr<GameProgressTumble> RecordSamples::Tumble(int seed, bool full) {
  auto save = std::make_shared<GameProgressTumble>();
  for (int row = 0; row < GameProgressTumble::rows; ++row) {
    for (int column = 0; column < GameProgressTumble::columns; ++column) {
      auto tile = full ? TileData{(row + column + seed) % 7, 0} : PatternTile(seed, row, column);
      // PatternTile sets bomb counts when seed % 3 == 2; clearing them here keeps bombs out of the
      // well for every seed.
      if (tile) tile->bombCount = 0;
      // Without `full`, rows 0 to 10 keep the state they were created with.
      if (full || row >= 11) save->matrix[row][column] = tile;
    }
  }
  save->currentBlockID = seed % 7;
  save->currentGridX = 4;
  save->currentGridY = 1;
  save->nextBlockID = (seed + 3) % 7;
  save->pointsScored = 40 * seed;
  save->rowsCleared = seed;
  return save;
}

GameData RecordSamples::CustomGameData() {
  GameData record;
  record.isRated = true;
  record.isAdvertising = false;
  record.bestScored = 12345;
  record.bestScoredBomb = -7;
  // The two extremes and the negative score above show up a conversion that narrows a number or
  // loses its sign.
  record.bestScoredHard = std::numeric_limits<std::int32_t>::max();
  record.bestScoredTumble = std::numeric_limits<std::int32_t>::min();
  record.numMagicHat = 0;
  record.isDayMode = true;
  record.currentSkinIndex = 2;
  record.isSoundOff = true;
  record.isMusicOff = true;
  return record;
}

ProgressData RecordSamples::ClassicExample() {
  const Shapes shapes = CommonShapes();
  auto save = std::make_shared<GameProgressGrid>();
  save->matrix[0][0] = TileData{2, 0};
  save->matrix[1][1] = TileData{3, 5};
  save->SaveBlockList({BlockData{shapes[1], 1}, BlockData{shapes[1], 2}, BlockData{shapes[0], 4}});
  save->pointsScored = 77;
  ProgressData record;
  record.progressClassic = save;
  return record;
}

ProgressData RecordSamples::AllModes() {
  const Shapes shapes = CommonShapes();
  ProgressData record;
  // Seeds 1, 2 and 3 make the trays overlap: classic takes shapes 1, 2, 1 and bomb takes 2, 3, 2,
  // so both point to the same matrix 2. Only seed 2 yields bomb counts.
  record.progressClassic = Grid(1, false, shapes);
  record.progressBomb = Grid(2, false, shapes);
  record.progressHard = Grid(3, false, shapes);
  record.progressTumble = Tumble(4, false);
  return record;
}

ProgressData RecordSamples::Full() {
  const Shapes shapes = CommonShapes();
  ProgressData record;
  record.progressClassic = Grid(5, true, shapes);
  record.progressBomb = Grid(6, true, shapes);
  record.progressHard = Grid(7, true, shapes);
  record.progressTumble = Tumble(8, true);
  return record;
}

ProgressData RecordSamples::OddShapes() {
  IntMatrix big(10, 10);
  // Fills one diagonal, from -5 at [0, 9] through 0 at [5, 4] to 4 at [9, 0].
  for (int x = 0; x < 10; ++x) big.Set(x, 9 - x, x - 5);
  auto save = std::make_shared<GameProgressGrid>();
  save->SaveBlockList({BlockData{std::make_shared<IntMatrix>(big), 6},
                       BlockData{std::make_shared<IntMatrix>(1, 10), std::numeric_limits<std::int32_t>::min()},
                       BlockData{std::make_shared<IntMatrix>(10, 1), -1}});
  save->matrix[9][9] = TileData{std::numeric_limits<std::int32_t>::max(), -3};
  save->pointsScored = std::numeric_limits<std::int32_t>::max();
  ProgressData record;
  record.progressHard = save;
  return record;
}

}  // namespace gridfall
