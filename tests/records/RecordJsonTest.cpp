// The inspector's JSON: field names as keys, boards nested by their first index, strict on the way back.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/PersistentFiles.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "tests/support/RecordSamples.h"
#include "tools/RecordJson.h"

namespace gridfall {
namespace {

using Json = RecordJson::Json;
using Bytes = std::vector<std::uint8_t>;

// Pins the shape of the JSON: one outer key naming the record, then its fields, with null for an
// absent saved game or an empty cell.
TEST(RecordJson, RecordsMapToTheirFieldNames) {
  const Json progress = RecordJson::ToJson(RecordSamples::ClassicExample())["ProgressData"];
  EXPECT_TRUE(progress["progressBomb"].is_null());
  EXPECT_EQ(progress["progressClassic"]["matrix"][1][1], (Json{{"shapeColorName", 3}, {"bombCount", 5}}));
  EXPECT_TRUE(progress["progressClassic"]["matrix"][0][1].is_null());
  EXPECT_EQ(progress["progressClassic"]["blockList"][0]["matrix"], Json::parse("[[1,0,1],[1,1,1]]"));
  EXPECT_EQ(progress["progressClassic"]["pointsScored"], 77);

  // The well differs from the square boards: its first index is the row, giving 21 arrays of 10,
  // whereas theirs is the column.
  const Json well = RecordJson::ToJson(RecordSamples::AllModes())["ProgressData"]["progressTumble"]["matrix"];
  EXPECT_EQ(well.size(), 21u) << "the well is nested by row";
  EXPECT_EQ(well[0].size(), 10u);
  EXPECT_EQ(RecordJson::ToJson(GameData{})["GameData"]["numMagicHat"], 3);
}

TEST(RecordJson, EveryRecordComesBackFromItsJson) {
  for (const GameData& record : {GameData{}, RecordSamples::CustomGameData()}) {
    // std::get throws if the other record class came back, so this checks the kind of the record
    // as well as its values.
    EXPECT_EQ(std::get<GameData>(RecordJson::FromJson(RecordJson::ToJson(record))), record);
  }
  for (const ProgressData& record : {ProgressData{}, RecordSamples::AllModes(), RecordSamples::Full()}) {
    // Goes through the formatted text, so Format has to give JSON that parses; the player records
    // above skip that step.
    const Json text = Json::parse(RecordJson::Format(RecordJson::ToJson(record)));
    EXPECT_EQ(std::get<ProgressData>(RecordJson::FromJson(text)), record);
  }
}

// One way to spoil a valid document. Each row changes a single thing, so that the error can be
// traced to it.
struct BadJson {
  const char* name;
  std::function<void(Json&)> damage;  // applied to the JSON of RecordSamples::AllModes or of a GameData
  // Chooses the document that damage receives and has to suit it: true for a GameData, false for
  // AllModes.
  bool ofPlayerRecord;
  // Compared as a substring, so a row can give just the path and the reason that matter to it.
  const char* message;  // part of the error
};

void PrintTo(const BadJson& bad, std::ostream* out) { *out << bad.name; }

// The non-const operator[] adds keys that are missing. On a player record this would create a
// second record key, so it is meant for the rows with ofPlayerRecord false.
Json& Classic(Json& document) { return document["ProgressData"]["progressClassic"]; }

// Bounds are tested one step outside: 2147483648 and -2147483649 are the nearest values that an
// int32 can't hold, and the LL suffix makes them 64-bit. erase(9) drops the last of ten columns,
// erase(20) the last of 21 rows. Json(11, Json{1}) is an array of eleven one-cell arrays, one more
// than the ten allowed.
const std::vector<BadJson> badDocuments{
    {"NoRecordKey",
     [](Json& d) {
       // The double braces make an object with one pair. It replaces the whole document, so the
       // count of keys is right and just the name is wrong.
       d = Json{{"Other", 1}};
     },
     true, "\"GameData\" or \"ProgressData\""},
    {"TwoRecordKeys", [](Json& d) { d["ProgressData"] = nullptr; }, true, "single key"},
    {"MissingField", [](Json& d) { d["GameData"].erase("isMusicOff"); }, true,
     "GameData: expected a field \"isMusicOff\""},
    {"UnknownField", [](Json& d) { d["GameData"]["isLoud"] = true; }, true, "unknown field \"isLoud\""},
    {"NumberForABool", [](Json& d) { d["GameData"]["isRated"] = 1; }, true, "GameData.isRated: expected true or false"},
    {"IntBeyondInt32", [](Json& d) { d["GameData"]["bestScored"] = 2147483648LL; }, true,
     "bestScored: expected an int32"},
    {"IntBelowInt32", [](Json& d) { d["GameData"]["bestScored"] = -2147483649LL; }, true, "expected an int32"},
    {"FractionForAnInt", [](Json& d) { d["GameData"]["numMagicHat"] = 1.5; }, true, "numMagicHat: expected an integer"},
    {"BoardOfNineColumns", [](Json& d) { Classic(d)["matrix"].erase(9); }, false,
     "progressClassic.matrix: expected an array of 10"},
    {"ColumnOfElevenCells", [](Json& d) { Classic(d)["matrix"][3].push_back(nullptr); }, false,
     "matrix[3]: expected an array of 10"},
    {"CellOfAnotherType", [](Json& d) { Classic(d)["matrix"][2][4] = 5; }, false, "matrix[2][4]: expected an object"},
    {"CellWithoutBomb",
     [](Json& d) {
       // A cell that lacks a field has to be refused, not filled with a default bomb count.
       Classic(d)["matrix"][0][1] = Json{{"shapeColorName", 1}};
     },
     false, "\"bombCount\""},
    {"WellOfTenRows", [](Json& d) { d["ProgressData"]["progressTumble"]["matrix"].erase(20); }, false,
     "an array of 21"},
    {"EmptyTray", [](Json& d) { Classic(d)["blockList"] = Json::array(); }, false,
     "blockList: expected an array of 1 to 3"},
    {"TrayOfFour", [](Json& d) { Classic(d)["blockList"].push_back(Classic(d)["blockList"][0]); }, false, "1 to 3"},
    {"PieceWithoutShape", [](Json& d) { Classic(d)["blockList"][1]["matrix"] = nullptr; }, false,
     "blockList[1].matrix"},
    {"RaggedShape", [](Json& d) { Classic(d)["blockList"][1]["matrix"][1].push_back(1); }, false,
     "matrix[1]: expected"},
    {"ShapeWiderThanTheBoard", [](Json& d) { Classic(d)["blockList"][0]["matrix"] = Json(11, Json{1}); }, false,
     "1 to 10"},
};

class BadJsonTable : public testing::TestWithParam<BadJson> {};

TEST_P(BadJsonTable, IsRejectedNamingTheField) {
  const BadJson& bad = GetParam();
  // Built anew for each row, so damage can change it in place.
  Json document = bad.ofPlayerRecord ? RecordJson::ToJson(GameData{}) : RecordJson::ToJson(RecordSamples::AllModes());
  bad.damage(document);
  try {
    // An exception of another type is not caught below and fails the test, so errors of the JSON
    // library must not leak out of FromJson for these documents.
    RecordJson::FromJson(document);
    // FAIL records the failure and returns; it does not throw, so the catch below doesn't swallow
    // it.
    FAIL() << "accepted";
  } catch (const RecordJson::Error& error) {
    // The full message is printed on a mismatch, which shows what a new row should expect.
    EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
  }
}

// The row's name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Documents, BadJsonTable, testing::ValuesIn(badDocuments),
                         [](const auto& test) { return std::string(test.param.name); });

// The command itself: show, edit nothing, write back; bad input leaves the file as it was.
class RecordsToolTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::path(testing::TempDir()) / ("tool-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
  // The arguments go through the shell, which is why callers can put redirections such as "> file"
  // and "2> file" into them.
  static int Run(const std::string& arguments) {
    const int status = std::system((std::string(GRIDFALL_RECORDS_TOOL) + " " + arguments).c_str());
    // Turns the wait status into the exit code; -1 stands for a command that did not exit
    // normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Gives an empty string for a file that can't be opened as well as for an empty one.
  static std::string Text(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path directory_;
};

TEST_F(RecordsToolTest, ShowThenWriteGivesTheSameRecords) {
  const Bytes player = RecordStreamWriter::Write(RecordSamples::CustomGameData());
  const Bytes progress = RecordStreamWriter::Write(RecordSamples::AllModes());
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("savedGames.gd"), player));
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("progress.gd"), progress));

  for (const char* name : {"savedGames.gd", "progress.gd"}) {
    const std::string file = PathOf(name), json = PathOf(std::string(name) + ".json");
    ASSERT_EQ(Run("show " + file + " > " + json), 0);
    // Writes to a copy, so the original stays available and the result can't be mistaken for an
    // untouched input.
    ASSERT_EQ(Run("write " + file + ".copy < " + json), 0);
  }
  // The player record is flat and has no shared objects, so its bytes must match exactly.
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("savedGames.gd.copy")), player);
  const Bytes copied = PersistentFiles::ReadAll(PathOf("progress.gd.copy")).value_or(Bytes{});
  // Compared as records, not bytes: JSON spells out each shape and does not say which pieces
  // shared one matrix. Written back, unshared copies make a longer file with equal content.
  EXPECT_EQ(RecordStreamReader::ReadProgressData(copied), RecordSamples::AllModes());
  EXPECT_TRUE(Json::parse(Text(PathOf("progress.gd.json"))).contains("ProgressData"));
}

TEST_F(RecordsToolTest, UnreadableFileIsAnErrorOnStandardError) {
  // A stream starts with a 17-byte header, a zero byte and four int32 values; this one ends after
  // four bytes, inside the first int32.
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("cut.gd"), Bytes{0, 1, 0, 0}));
  EXPECT_EQ(Run("show " + PathOf("cut.gd") + " > " + PathOf("out") + " 2> " + PathOf("err")), 1);
  // Nothing may reach standard output on failure, or a redirect would leave a partial document
  // that looks like a result.
  EXPECT_TRUE(Text(PathOf("out")).empty());
  EXPECT_NE(Text(PathOf("err")).find("not a readable record file"), std::string::npos);
  // A missing file gives the same exit code as an unreadable one.
  EXPECT_EQ(Run("show " + PathOf("missing.gd") + " 2> " + PathOf("err")), 1);
}

TEST_F(RecordsToolTest, BadInputLeavesTheFileUntouched) {
  const Bytes player = RecordStreamWriter::Write(RecordSamples::CustomGameData());
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("savedGames.gd"), player));
  // Valid JSON with a number where a bool belongs, so it fails when turned into a record; the next
  // input is cut off and fails already in the parser.
  std::ofstream(PathOf("bad.json")) << R"({"GameData": {"isRated": 2}})";
  std::ofstream(PathOf("broken.json")) << R"({"GameData": )";
  for (const char* input : {"bad.json", "broken.json"}) {
    EXPECT_NE(Run("write " + PathOf("savedGames.gd") + " < " + PathOf(input) + " 2> " + PathOf("err")), 0);
    EXPECT_FALSE(Text(PathOf("err")).empty());
    // Checked after each input: the tool has to accept the whole document before it replaces the
    // target, whichever stage refuses it.
    EXPECT_EQ(PersistentFiles::ReadAll(PathOf("savedGames.gd")), player);
  }
}

}  // namespace
}  // namespace gridfall
