// The process-wide random source: seeded once at start-up so that a run can be replayed exactly.
#pragma once

#include <cstdint>
#include <random>

namespace gridfall {

class Random {
 public:
  // The game's own draws; a seed replays them.
  static Random& Shared();
  // Looks only: shakes and particle bursts. Kept apart so that effects never change the game's draws.
  static Random& Effects();

  void Seed(std::uint64_t seed);
  // A uniform int in [low, high); low when the range is empty. The mapping from the generator's
  // output is our own, so the same seed draws the same numbers with every standard library.
  int Range(int low, int high);
  // A uniform float in [low, high).
  float Range(float low, float high);
  // A uniform float in [0, 1).
  float Value();

 private:
  std::mt19937 generator_{20261223u};
};

}  // namespace gridfall
