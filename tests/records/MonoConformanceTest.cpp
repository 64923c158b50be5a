// Our writer and reader against BinaryFormatter (Mono): it reads our files, we read its files, and for
// the same records both write the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <variant>

#include "platform/PersistentFiles.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "tests/support/RecordSamples.h"

namespace gridfall {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Record = std::variant<GameData, ProgressData>;

// The same cases as the driver's Cases.Make, pattern for pattern; empty tray slots already left out.
struct Case {
  // Part of the driver's command line and of the gtest test name, so it holds only letters and
  // digits, is unique in the table and must match the driver's name for the case.
  const char* name;
  // A function rather than a record, so SetUp builds a fresh graph for each test and no test can
  // change the objects of another.
  std::function<Record()> make;
};

// gtest finds this by argument-dependent lookup and prints the case name in failures; without it
// the struct would be shown as raw bytes.
void PrintTo(const Case& conformanceCase, std::ostream* out) { *out << conformanceCase.name; }

ProgressData SharedSave() {
  ProgressData record = RecordSamples::ClassicExample();
  // Copies the shared_ptr, not the saved game: both fields point to one object, so the writer has
  // to write it once and refer to it twice.
  record.progressHard = record.progressClassic;
  return record;
}

// The same saved game in Classic and Hard with another one between them.
ProgressData SharedSaveApart() {
  ProgressData record = RecordSamples::ClassicExample();
  record.progressBomb = RecordSamples::Grid(2, false, RecordSamples::CommonShapes());
  // The fields are written in the order Classic, Bomb, Hard, Tumble. Classic gets id 3 and Bomb 4;
  // Hard refers back to 3, and that look-up uses up id 5, so Tumble gets 6. Without Bomb in
  // between no id would be skipped.
  record.progressHard = record.progressClassic;
  record.progressTumble = RecordSamples::Tumble(4, false);
  return record;
}

ProgressData TrayNulls() {
  const auto shapes = RecordSamples::CommonShapes();
  ProgressData record;
  record.progressClassic = RecordSamples::Grid(1, false, shapes);
  record.progressBomb = RecordSamples::Grid(2, false, shapes);
  record.progressHard = RecordSamples::Grid(3, false, shapes);
  record.progressTumble = std::make_shared<GameProgressTumble>();
  auto& classic = record.progressClassic->blockList;
  classic.resize(1);
  record.progressBomb->blockList.resize(2);
  auto& hard = record.progressHard->blockList;
  // Keeps the first and third piece, as a tray with its middle slot empty. The braces copy both
  // elements into a temporary list before the assignment, so reading from the vector being
  // replaced is well defined.
  hard = {hard[0], hard[2]};
  return record;
}

// A new case needs a counterpart of the same name in the driver that builds an equal graph with
// the same sharing; equal values alone don't give equal bytes.
const std::vector<Case> cases{
    {"GameDataFresh", [] { return Record(GameData{}); }},
    {"GameDataCustom", [] { return Record(RecordSamples::CustomGameData()); }},
    {"ProgressEmpty", [] { return Record(ProgressData{}); }},
    {"ProgressClassicExample", [] { return Record(RecordSamples::ClassicExample()); }},
    {"ProgressAllModes", [] { return Record(RecordSamples::AllModes()); }},
    {"ProgressFull", [] { return Record(RecordSamples::Full()); }},
    {"ProgressSharedSave", [] { return Record(SharedSave()); }},
    {"ProgressSharedSaveApart", [] { return Record(SharedSaveApart()); }},
    {"ProgressTrayNulls", [] { return Record(TrayNulls()); }},
    {"ProgressOddShapes", [] { return Record(RecordSamples::OddShapes()); }},
};

Bytes Write(const Record& record) {
  return std::visit([](const auto& r) { return RecordStreamWriter::Write(r); }, record);
}

// The record read back from the bytes, as the expected record's class.
std::optional<Record> Read(const Bytes& bytes, const Record& like) {
  // The bytes aren't asked which record they hold: the expected class picks the reader, and a
  // rejected stream gives nullopt without the other reader being tried.
  if (std::holds_alternative<GameData>(like)) {
    if (auto record = RecordStreamReader::ReadGameData(bytes)) return Record(*record);
  } else if (auto record = RecordStreamReader::ReadProgressData(bytes)) {
    return Record(*record);
  }
  return std::nullopt;
}

class MonoConformance : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files.
    directory_ = std::filesystem::path(testing::TempDir()) / ("mono-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    expected_ = GetParam().make();
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Runs the BinaryFormatter driver: "write CASE FILE [--compact]" or "check CASE FILE".
  int Driver(const std::string& command, const std::string& file, const std::string& extra = "") const {
    const std::string line = std::string(GRIDFALL_MONO) + " " + GRIDFALL_CONFORMANCE_DRIVER + " " + command + " " +
                             GetParam().name + " " + file + " " + extra;
    // system() returns a wait status, not an exit code: exit code 1 usually arrives as 256. A
    // shell that did not exit normally, or could not be started, gives -1, which no caller takes
    // for success.
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  Bytes MonoBytes(const std::string& extra) const {
    const std::string file = (directory_ / "mono.gd").string();
    // An ASSERT can't be used in a function that returns a value. After a failed run the test goes
    // on, and a missing file becomes empty bytes.
    EXPECT_EQ(Driver("write", file, extra), 0);
    return PersistentFiles::ReadAll(file).value_or(Bytes{});
  }

  std::filesystem::path directory_;
  Record expected_;
};

TEST_P(MonoConformance, WeReadWhatBinaryFormatterWrites) {
  const auto read = Read(MonoBytes(""), expected_);
  ASSERT_TRUE(read) << "our reader rejected BinaryFormatter's stream";
  EXPECT_TRUE(*read == expected_);
  // Equality compares values, so it would also hold if a shared object had come back as two
  // copies. Writing both graphs again shows the difference, since a copy takes a record of its
  // own.
  EXPECT_EQ(Write(*read), Write(expected_)) << "the same objects are shared as in the written graph";
}

// Compares with the driver's --compact output, while the reading test above takes its default
// output.
TEST_P(MonoConformance, WeWriteTheBytesBinaryFormatterWrites) { EXPECT_EQ(Write(expected_), MonoBytes("--compact")); }

TEST_P(MonoConformance, BinaryFormatterReadsWhatWeWrite) {
  const std::string file = (directory_ / "ours.gd").string();
  // Stops here if our file could not be written, so that the driver doesn't report a missing file
  // as a mismatch.
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(file, Write(expected_)));
  EXPECT_EQ(Driver("check", file), 0) << "BinaryFormatter read other objects than we wrote";
}

INSTANTIATE_TEST_SUITE_P(Cases, MonoConformance, testing::ValuesIn(cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace gridfall
