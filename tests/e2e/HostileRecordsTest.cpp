// Hostile record files and inspector input: each gives a clear error or the fresh-record fallback, never a hang.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "tests/e2e/DriverRun.h"

namespace gridfall::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The limits of the int32 numbers in the records; the cases below place scores and hat counts on
// or near them.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Gives ten columns of ten nulls, null being a free cell. Each column is wrapped in json first, so
// that it is appended as one nested array.
json EmptyBoard() {
  json cells = json::array();
  for (int column = 0; column < 10; ++column) cells.push_back(json(std::vector<std::nullptr_t>(10, nullptr)));
  return cells;
}

// A Classic saved game on an empty board with a single cell in the tray.
json ClassicSave(std::int64_t points) {
  const json saved = {{"matrix", EmptyBoard()},
                      {"blockList", {{{"matrix", {{1}}}, {"blockColor", 2}}}},
                      {"pointsScored", points},
                      {"bombGenerateCount", 0}};
  return {{"ProgressData",
           {{"progressClassic", saved},
            {"progressBomb", nullptr},
            {"progressHard", nullptr},
            {"progressTumble", nullptr}}}};
}

// A complete player record in which only the hat count varies. WithField also uses its text as the
// valid base in which a single value is spoiled.
json PlayerRecord(std::int32_t hats) {
  return {{"GameData",
           {{"isRated", false},
            {"isAdvertising", true},
            {"bestScored", 0},
            {"bestScoredBomb", 0},
            {"bestScoredHard", 0},
            {"bestScoredTumble", 0},
            {"numMagicHat", hats},
            {"isDayMode", false},
            {"currentSkinIndex", 0},
            {"isSoundOff", false},
            {"isMusicOff", false}}}};
}

// A process id that is surely gone: a child that has exited and been reaped.
pid_t DeadPid() {
  const pid_t child = ::fork();
  // The child leaves through _exit, which skips exit handlers and does not flush the output
  // buffers copied from the test process. The parent then has to reap it, because an exited child
  // keeps its process id until it is waited for.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// One row of the table: prepare fills the data directory before the program starts, the script
// runs, expected is compared with the last dump, and check then looks at what is left on disk.
struct GameCase {
  const char* name;
  std::function<void(const DataDirectory&)> prepare;
  const char* script;
  json expected;  // the fields of the last dump that must have these values
  // Does nothing by default, so a case that is decided by the dump alone can leave it out.
  std::function<void(const DataDirectory&)> check = [](const DataDirectory&) {};
};

TEST(HostileRecords, TheGameFallsBackToFreshRecordsAndKeepsItsNumbersInRange) {
  const char* open = "scene GameScene\nframes 40\ndump\n";
  // Earning a hat takes the placement and the hat's 1.6 s flight.
  const char* earnHat = "scene GameScene\nframes 40\nplace 0 0 0\nseconds 2\ndump\n";
  const std::vector<GameCase> cases{
      {"progress.gd is a FIFO nobody writes",
       [](const DataDirectory& d) { ASSERT_EQ(::mkfifo(d.file("progress.gd").c_str(), 0600), 0); },
       open,
       {{"pointsScored", 0}, {"gameState", "Playing"}},
       [](const DataDirectory& d) {
         EXPECT_EQ(fs::file_size(d.file("progress.gd")), 271u) << "the launch save puts a fresh file in its place";
       }},
      {"progress.gd links to /dev/zero",
       [](const DataDirectory& d) { fs::create_symlink("/dev/zero", d.file("progress.gd")); },
       open,
       {{"pointsScored", 0}},
       [](const DataDirectory& d) {
         // The link is tested before the size because file_size follows links and would otherwise
         // measure the target.
         EXPECT_FALSE(fs::is_symlink(d.file("progress.gd"))) << "the launch save replaces the link, not its target";
         EXPECT_EQ(fs::file_size(d.file("progress.gd")), 271u);
       }},
      {"savedGames.gd links to /dev/zero",
       [](const DataDirectory& d) { fs::create_symlink("/dev/zero", d.file("savedGames.gd")); },
       open,
       {{"numMagicHat", 3}}},
      {"progress.gd is far too large",
       [](const DataDirectory& d) {
         // One byte creates the file and resize_file then extends it to 64 × 1024 × 1024 bytes, so
         // no large buffer has to be written.
         std::ofstream(d.file("progress.gd")).put('x');
         fs::resize_file(d.file("progress.gd"), 64 << 20);
       },
       open,
       {{"pointsScored", 0}}},
      {"a saved score at the int32 limit is dropped",
       [](const DataDirectory& d) { ASSERT_TRUE(WriteRecordFile(d.file("progress.gd"), ClassicSave(kIntMax))); },
       open,
       {{"pointsScored", 0}}},
      {"a saved score just below the highest one kept plays on",
       [](const DataDirectory& d) {
         // The saved score is 2147483647 - 10000 = 2147473647. The one-cell piece adds a point,
         // which gives the expected kIntMax - 9999.
         ASSERT_TRUE(WriteRecordFile(d.file("progress.gd"), ClassicSave(kIntMax - 10000)));
       },
       "scene GameScene\nframes 40\nplace 0 0 0\ndump\n",
       {{"pointsScored", kIntMax - 9999}}},
      {"a negative saved score",
       [](const DataDirectory& d) { ASSERT_TRUE(WriteRecordFile(d.file("progress.gd"), ClassicSave(kIntMin))); },
       open,
       {{"pointsScored", 0}}},
      {"a hat earned with the hat count at the int32 limit",
       [](const DataDirectory& d) {
         // Both records are needed: the score of 999 makes the next cell earn a hat, and the full
         // hat count leaves no room for it. One more would overflow an int32, so the count has to
         // stay at the limit while the score still reaches 1000.
         ASSERT_TRUE(WriteRecordFile(d.file("savedGames.gd"), PlayerRecord(kIntMax)));
         ASSERT_TRUE(WriteRecordFile(d.file("progress.gd"), ClassicSave(999)));
       },
       earnHat,
       {{"pointsScored", 1000}, {"numMagicHat", kIntMax}}},
      {"a negative hat count",
       [](const DataDirectory& d) { ASSERT_TRUE(WriteRecordFile(d.file("savedGames.gd"), PlayerRecord(-5))); },
       open,
       {{"numMagicHat", 0}}},
      {"stale temporary files of an interrupted save",
       [](const DataDirectory& d) {
         // The names carry the id of a process that has ended, so the files cannot belong to a
         // save still in progress.
         const std::string dead = std::to_string(DeadPid());
         std::ofstream(d.file("progress.gd.tmp." + dead + ".7")).put('x');
         std::ofstream(d.file("savedGames.gd.tmp." + dead + ".8")).put('x');
       },
       open,
       {{"pointsScored", 0}},
       [](const DataDirectory& d) {
         // Looks at every name in the directory, so it catches the planted files as well as any
         // temporary file this run left behind.
         for (const auto& entry : fs::directory_iterator(d.path()))
           EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
       }},
  };
  for (const GameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts in its own empty directory, which prepare must fill before RunDriver
    // starts the program.
    DataDirectory data;
    c.prepare(data);
    const DriverResult result = RunDriver(c.script, data);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The whole error output is compared, so any further message about a bad record fails the
    // case.
    EXPECT_EQ(result.errors, "Login Sucess\n") << "the local profile's sign-in is the only line";
    ASSERT_FALSE(result.dumps.empty());
    // Only the fields named in expected are compared; the rest of the dump may hold anything.
    for (const auto& [key, value] : c.expected.items()) EXPECT_EQ(result.dumps.back()[key], value) << key;
    c.check(data);
  }
}

struct ToolResult {
  // Stays -1 unless the command exits normally, which no expected exit code can match.
  int exitCode = -1;
  std::string errors;
};

// Runs the inspector through the shell with input as its standard input and only its error text
// kept. The arguments are pasted in as they are, so callers must put quotes around paths
// themselves.
ToolResult RunTool(const DataDirectory& data, const std::string& arguments, const std::string& input) {
  const std::string inputPath = data.file("input.json"), errorPath = data.file("tool-stderr.txt");
  // The temporary stream is closed at the end of this statement, so the input is complete on disk
  // before the command reads it. The file exists even for empty input, which the case that shows
  // input.json as a record relies on.
  std::ofstream(inputPath, std::ios::binary) << input;
  const std::string command = std::string("'") + GRIDFALL_RECORDS_TOOL + "' " + arguments + " < '" + inputPath +
                              "' > /dev/null 2> '" + errorPath + "'";
  // The result is a wait status and not an exit code, so it has to be unpacked with the macros
  // below.
  const int status = std::system(command.c_str());
  std::ifstream errors(errorPath);
  ToolResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // With a zero character as the delimiter, getline reads the text across its line breaks, so the
  // caller can count them.
  std::getline(errors, result.errors, '\0');
  return result;
}

// Edits the text and not the JSON value, because a number such as 1e400 cannot be held in a parsed
// document.
std::string WithField(const char* field, const std::string& value) {
  std::string text = PlayerRecord(3).dump();
  // The closing quote and colon belong to the key, so "bestScored" does not match
  // "bestScoredBomb". This relies on dump() writing no space after the colon.
  const std::string key = std::string("\"") + field + "\":";
  const auto at = text.find(key) + key.size();
  // The old value ends at the next comma or brace. The brace matters for numMagicHat, which comes
  // last because the keys are written in sorted order. This works for plain values only, not for
  // nested arrays or objects.
  return text.replace(at, text.find_first_of(",}", at) - at, value);
}

TEST(HostileRecords, TheInspectorAnswersEveryBadInputWithOneLineAndExitOne) {
  DataDirectory data;
  ASSERT_EQ(::mkfifo(data.file("fifo").c_str(), 0600), 0);
  std::ofstream(data.file("large")).put('x');
  fs::resize_file(data.file("large"), 64 << 20);
  const std::string out = "'" + data.file("out.gd") + "'";
  std::string hugeTray = ClassicSave(0).dump();
  {
    // dump() sorts the keys and writes blockColor first, so this text differs from the piece in
    // the save. Both are 31 characters long, which is all the replacement below needs to cut out
    // exactly one piece.
    const std::string piece = "{\"matrix\":[[1]],\"blockColor\":2}";
    std::string pieces = piece;
    // The first piece plus 100000 copies make 100001 entries, each well formed, so only the length
    // of the array can be the reason for refusing it.
    for (int i = 0; i < 100000; ++i) pieces += "," + piece;
    const std::string key = "\"blockList\":[";
    // The first match is the right one, because the other modes are null and the save holds a
    // single blockList.
    hugeTray.replace(hugeTray.find(key) + key.size(), piece.size(), pieces);
  }
  struct Case {
    const char* name;
    std::string arguments, input, message;
  };
  const std::vector<Case> cases{
      {"a device", "show /dev/zero", "", "cannot read /dev/zero: not a regular file"},
      {"a FIFO nobody writes", "show '" + data.file("fifo") + "'", "", "not a regular file"},
      {"a directory", "show '" + data.path() + "'", "", "not a regular file"},
      {"a missing file", "show '" + data.file("missing") + "'", "", "No such file or directory"},
      {"a file far too large", "show '" + data.file("large") + "'", "", "larger than 4194304 bytes"},
      {"a file that is no record", "show '" + data.file("input.json") + "'", "", "is not a readable record file"},
      {"a number beyond any JSON number", "write " + out, WithField("bestScored", "1e400"), "number out of range"},
      {"a number beyond int32", "write " + out, WithField("bestScored", "2147483648"),
       "GameData.bestScored: expected an int32"},
      {"a negative number beyond int32", "write " + out, WithField("numMagicHat", "-2147483649"),
       "GameData.numMagicHat: expected an int32"},
      {"a fraction", "write " + out, WithField("bestScored", "1.5"), "GameData.bestScored: expected an integer"},
      {"a string for a number", "write " + out, WithField("bestScored", "\"12\""), "expected an integer"},
      {"a number for a flag", "write " + out, WithField("isRated", "1"), "GameData.isRated: expected true or false"},
      {"a huge array", "write " + out, hugeTray,
       "ProgressData.progressClassic.blockList: expected an array of 1 to 3 entries"},
      {"input that is not JSON", "write " + out, "{\"GameData\": [", "standard input is not JSON"},
      {"input far too large", "write " + out, std::string(17 << 20, ' '), "standard input is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory, so the FIFO and the large file are made once, while
    // input.json is rewritten for every run.
    const ToolResult result = RunTool(data, c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the program's name.
    EXPECT_EQ(result.errors.rfind("gridfall-records: ", 0), 0u) << result.errors;
    // Exactly one line break means a single message, with no second error or usage text after it.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    // All write cases name the same output file, so a file left by one of them would fail the
    // cases after it too.
    EXPECT_FALSE(fs::exists(data.file("out.gd"))) << "nothing is written";
  }
}

}  // namespace
}  // namespace gridfall::testing
