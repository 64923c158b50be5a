// Sample records of every shape for the tests, the benchmarks and the fuzz seeds; the game never uses them.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "records/GameData.h"
#include "records/ProgressData.h"

namespace gridfall {

class RecordSamples {
 public:
  // Four shapes that saved pieces share: 1 x 1, 2 x 3, 1 x 5 and a full 3 x 3.
  using Shapes = std::array<std::shared_ptr<const IntMatrix>, 4>;
  static Shapes CommonShapes();

  // A scattered cell (or none) at [a, b]; bombs only when seed % 3 == 2.
  static std::optional<TileData> PatternTile(int seed, int a, int b);
  // A saved grid game with patterned (or completely filled) cells and three pieces, the first and
  // the last sharing one shape.
  static std::shared_ptr<GameProgressGrid> Grid(int seed, bool full, const Shapes& shapes);
  // A saved falling-block game with patterned cells in the lower half (or a full well).
  static std::shared_ptr<GameProgressTumble> Tumble(int seed, bool full);

  // Every field away from its creation value, the int32 extremes included.
  static GameData CustomGameData();
  // Classic only: cells at [0, 0] and [1, 1] (the second with a bomb), three pieces, two sharing a shape.
  static ProgressData ClassicExample();
  // All three grid modes and the falling-block game, shapes shared across the saved games.
  static ProgressData AllModes();
  // Every board and the well completely filled: the largest record the game writes.
  static ProgressData Full();
  // Hard only: the largest and thinnest shapes, values other than 0 and 1, and int32 extremes.
  static ProgressData OddShapes();
};

}  // namespace gridfall
