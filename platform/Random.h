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
  // The seed of the last Seed (the built-in one before any) and how many raw outputs have been
  // drawn since: together they name the source's position, so a replay can start from it.
  std::uint64_t seed() const { return seed_; }
  std::uint64_t draws() const { return draws_; }
  // Positions the source `count` raw outputs past its seed, as if they had been drawn.
  void SeekTo(std::uint64_t seed, std::uint64_t count);
  // A uniform int in [low, high); low when the range is empty. The mapping from the generator's
  // output is our own, so the same seed draws the same numbers with every standard library.
  int Range(int low, int high);
  // A uniform float in [low, high).
  float Range(float low, float high);
  // A uniform float in [0, 1).
  float Value();

 private:
  std::uint32_t Next();

  std::mt19937 generator_{20261223u};
  std::uint64_t seed_ = 20261223u;
  std::uint64_t draws_ = 0;
};

}  // namespace gridfall
