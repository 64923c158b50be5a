// Writes the fuzzer's seed corpus: record files of every shape, as the game's writer makes them.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "records/RecordStreamWriter.h"
#include "tests/support/RecordSamples.h"

namespace {

// The stream is a temporary, so the file is closed by the end of the statement. The directory must
// exist already, since ofstream creates only the file, and binary mode keeps the bytes from
// newline translation.
void Save(const std::string& directory, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(directory + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  // The program's name counts as one argument, so 2 means exactly one directory was given.
  if (argc != 2) {
    std::fprintf(stderr, "usage: records_fuzz_seeds DIRECTORY\n");
    return 2;
  }
  using gridfall::RecordSamples;
  using gridfall::RecordStreamWriter;
  const std::string directory = argv[1];
  // The seeds cover both root types, as the fuzz target tries each input as a player record and as
  // a progress record.
  Save(directory, "player-fresh.gd", RecordStreamWriter::Write(gridfall::GameData{}));
  Save(directory, "player-custom.gd", RecordStreamWriter::Write(RecordSamples::CustomGameData()));
  Save(directory, "progress-empty.gd", RecordStreamWriter::Write(gridfall::ProgressData{}));
  Save(directory, "progress-classic.gd", RecordStreamWriter::Write(RecordSamples::ClassicExample()));
  Save(directory, "progress-all-modes.gd", RecordStreamWriter::Write(RecordSamples::AllModes()));
  Save(directory, "progress-odd-shapes.gd", RecordStreamWriter::Write(RecordSamples::OddShapes()));
  // Starts from the classic sample and fills two more modes: bomb gets a grid of its own, while
  // hard takes the classic progress, so two modes hold equal content.
  gridfall::ProgressData shared = RecordSamples::ClassicExample();
  shared.progressBomb = RecordSamples::Grid(2, false, RecordSamples::CommonShapes());
  shared.progressHard = shared.progressClassic;
  Save(directory, "progress-shared.gd", RecordStreamWriter::Write(shared));
  return 0;
}
