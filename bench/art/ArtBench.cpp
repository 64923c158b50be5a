// Generating every sprite, and every clip with the music loop, from scratch.
#include <benchmark/benchmark.h>

#include "art/ArtLibrary.h"
#include "art/MusicLoop.h"
#include "platform/Resources.h"

namespace {

// Times the art library starting from nothing. Each iteration of the first two benchmarks
// registers the sprites or the sounds in a Resources of its own, so nothing held there carries
// over to the next. The last composes the music loop alone, for comparison with the sounds.
void BM_RegisterSprites(benchmark::State& state) {
  for (auto _ : state) {
    gridfall::Resources resources;
    gridfall::ArtLibrary::RegisterSprites(resources);
    benchmark::DoNotOptimize(resources);
  }
}
BENCHMARK(BM_RegisterSprites)->Unit(benchmark::kMillisecond);

void BM_RegisterSounds(benchmark::State& state) {
  for (auto _ : state) {
    gridfall::Resources resources;
    gridfall::ArtLibrary::RegisterSounds(resources);
    benchmark::DoNotOptimize(resources);
  }
}
BENCHMARK(BM_RegisterSounds)->Unit(benchmark::kMillisecond);

void BM_ComposeMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gridfall::art::MusicLoop::Compose());
}
BENCHMARK(BM_ComposeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
