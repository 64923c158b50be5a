// Costs of the saved-games file: encoding and decoding the largest record, and a whole crash-safe save.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "platform/PersistentFiles.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "records/SaveLoadProgress.h"
#include "tests/support/RecordSamples.h"

namespace {

using namespace gridfall;

// Three full grid saves and a full well: the largest saved-games record the game writes.
void EncodeFullProgress(benchmark::State& state) {
  const ProgressData record = RecordSamples::Full();
  std::size_t size = 0;
  for (auto _ : state) {
    const auto bytes = RecordStreamWriter::Write(record);
    benchmark::DoNotOptimize(bytes.data());
    size = bytes.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(EncodeFullProgress)->Unit(benchmark::kMicrosecond);

void DecodeFullProgress(benchmark::State& state) {
  const auto bytes = RecordStreamWriter::Write(RecordSamples::Full());
  for (auto _ : state) {
    auto record = RecordStreamReader::ReadProgressData(bytes);
    if (!record) state.SkipWithError("the record did not read back");
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DecodeFullProgress)->Unit(benchmark::kMicrosecond);

// SaveLoadProgress::SaveGame as the game calls it: encode, temporary file, fsync, rename, directory sync.
void SaveFullProgressFile(benchmark::State& state) {
  const auto directory = std::filesystem::temp_directory_path() / ("gridfall-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  PersistentFiles::SetDirectory(directory.string());
  ProgressData::ResetSharedForTests();
  ProgressData::getSharedProgressData() = RecordSamples::Full();
  for (auto _ : state) {
    if (!SaveLoadProgress::SaveGame()) state.SkipWithError("the file could not be replaced");
  }
  ProgressData::ResetSharedForTests();
  std::filesystem::remove_all(directory);
}
BENCHMARK(SaveFullProgressFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
