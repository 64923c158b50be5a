// The two record files on disk: loaded once on first use, fresh when unreadable, written in full.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/PersistentFiles.h"
#include "records/RecordStreamWriter.h"
#include "records/SaveLoad.h"
#include "records/SaveLoadProgress.h"
#include "tests/support/RecordSamples.h"

namespace gridfall {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Loading and saving of the player record and the saved games are run against real files in a
// temporary directory. Put places bytes on disk, the shared getters or LoadGame read them,
// SaveGame writes the shared records, and Get fetches the resulting bytes. The shared records
// outlive a single test, so they are reset around each one, and a reset in the middle of a test
// plays the part of a new process. Unreadable files must give default records, while readable ones
// with impossible values are repaired or lose just the affected game.
class SaveLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    // Tests within one process share the path, which is why it is emptied first.
    directory_ = fs::path(testing::TempDir()) / ("saves-" + std::to_string(::getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    // The directory must be set before a test first asks for a shared record, because that first
    // use reads the file.
    PersistentFiles::SetDirectory(directory_.string());
    GameData::ResetSharedForTests();
    ProgressData::ResetSharedForTests();
  }
  void TearDown() override {
    // Without this, records loaded here would still be in memory for whatever test runs next in
    // the process.
    GameData::ResetSharedForTests();
    ProgressData::ResetSharedForTests();
    fs::remove_all(directory_);
  }
  static void Put(const char* fileName, const Bytes& bytes) {
    // A failed assertion leaves only this helper; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PersistentFiles::PathOf(fileName), bytes));
  }
  static Bytes Get(const char* fileName) {
    // A file that cannot be read gives empty bytes, so the caller's comparison fails instead of
    // dereferencing an empty result.
    return PersistentFiles::ReadAll(PersistentFiles::PathOf(fileName)).value_or(Bytes{});
  }

  fs::path directory_;
};

// The sample as the loader gives it back: its negative best scores raised to 0, the rest as written.
GameData LoadedCustomGameData() {
  GameData record = RecordSamples::CustomGameData();
  record.bestScoredBomb = 0;
  record.bestScoredTumble = 0;
  return record;
}

TEST_F(SaveLoadTest, FirstStartHasTheCreationValuesAndWritesNothing) {
  const GameData& record = GameData::getSharedGamedata();
  EXPECT_EQ(record, GameData{});
  EXPECT_EQ(record.numMagicHat, 3);
  EXPECT_TRUE(record.isAdvertising);
  EXPECT_FALSE(record.isDayMode);
  EXPECT_EQ(ProgressData::getSharedProgressData(), ProgressData{});
  // Loading alone must not create a file; only a save does.
  EXPECT_TRUE(fs::is_empty(directory_));
}

TEST_F(SaveLoadTest, SharedRecordsLoadOnceAndAreKept) {
  Put(SaveLoad::fileName, RecordStreamWriter::Write(RecordSamples::CustomGameData()));
  Put(SaveLoadProgress::fileName, RecordStreamWriter::Write(RecordSamples::AllModes()));
  GameData& record = GameData::getSharedGamedata();
  ProgressData& progress = ProgressData::getSharedProgressData();
  EXPECT_EQ(record, LoadedCustomGameData());
  EXPECT_EQ(progress, RecordSamples::AllModes());

  // The files now hold different records, so a second read would show up as changed values. The
  // address checks also prove that references handed out earlier still refer to the shared record.
  Put(SaveLoad::fileName, RecordStreamWriter::Write(GameData{}));
  Put(SaveLoadProgress::fileName, RecordStreamWriter::Write(ProgressData{}));
  EXPECT_EQ(&GameData::getSharedGamedata(), &record);
  EXPECT_EQ(GameData::getSharedGamedata(), LoadedCustomGameData()) << "the file is never read again";
  EXPECT_EQ(&ProgressData::getSharedProgressData(), &progress);
}

TEST_F(SaveLoadTest, SavedRecordsReadBackInTheNextProcess) {
  // The getters return the live record by reference, and SaveGame takes no argument, so changes
  // made here are what gets saved.
  GameData::getSharedGamedata() = RecordSamples::CustomGameData();
  ProgressData::getSharedProgressData().progressBomb = RecordSamples::Grid(2, false, RecordSamples::CommonShapes());
  ASSERT_TRUE(SaveLoad::SaveGame());
  ASSERT_TRUE(SaveLoadProgress::SaveGame());
  // This must be a copy: the reset below discards the shared record it is compared with.
  const ProgressData saved = ProgressData::getSharedProgressData();

  GameData::ResetSharedForTests();
  ProgressData::ResetSharedForTests();
  // The sample's negative best scores reach the file as they are and become 0 on loading, hence
  // the adjusted record.
  EXPECT_EQ(GameData::getSharedGamedata(), LoadedCustomGameData());
  EXPECT_EQ(ProgressData::getSharedProgressData(), saved);
}

TEST_F(SaveLoadTest, SavingWithoutChangesWritesIdenticalFiles) {
  GameData::getSharedGamedata().bestScoredTumble = 1200;
  ASSERT_TRUE(SaveLoad::SaveGame());
  const Bytes first = Get(SaveLoad::fileName);
  // Nothing in the file may depend on the time or number of saves; equal records must give equal
  // bytes.
  ASSERT_TRUE(SaveLoad::SaveGame());
  EXPECT_EQ(first.size(), 308u);
  EXPECT_EQ(Get(SaveLoad::fileName), first);
}

TEST_F(SaveLoadTest, FirstLaunchWritesTheSavedGamesFileWithoutSavedGames) {
  // The shared record is first used by the save itself, and a record with no games still produces
  // a complete file.
  ASSERT_TRUE(SaveLoadProgress::SaveGame());
  EXPECT_EQ(Get(SaveLoadProgress::fileName).size(), 271u);
}

// Each unreadable file gives the fresh record, silently, and is replaced at the next save.
TEST_F(SaveLoadTest, UnreadableFilesGiveFreshRecords) {
  const Bytes player = RecordStreamWriter::Write(RecordSamples::CustomGameData());
  const Bytes progress = RecordStreamWriter::Write(RecordSamples::AllModes());
  // Each pair holds the player file, then the saved-games file: empty, cut after 201 bytes, and
  // exchanged. The exchanged pair is well formed, so it is refused for its content alone.
  const std::vector<std::pair<Bytes, Bytes>> unreadable{
      {Bytes{}, Bytes{}},
      {Bytes(player.begin(), player.begin() + 201), Bytes(progress.begin(), progress.begin() + 201)},
      {progress, player},  // each file holding the other record
  };
  for (const auto& [playerFile, progressFile] : unreadable) {
    Put(SaveLoad::fileName, playerFile);
    Put(SaveLoadProgress::fileName, progressFile);
    // LoadGame is called directly because the shared getters would keep the result of the first
    // round.
    EXPECT_EQ(SaveLoad::LoadGame(), GameData{});
    EXPECT_EQ(SaveLoadProgress::LoadGame(), ProgressData{});
  }
  // The shared record has not been used yet in this test, so it starts from the unreadable file
  // and the save writes the defaults over it.
  ASSERT_TRUE(SaveLoad::SaveGame());
  EXPECT_EQ(Get(SaveLoad::fileName), RecordStreamWriter::Write(GameData{}));
}

// A well-formed file whose values no game could show: only the saved game holding them is dropped.
TEST_F(SaveLoadTest, ASavedGameWithImpossibleValuesIsDroppedAlone) {
  // Each entry spoils one value of an otherwise valid game, so a game that is kept points to the
  // one check that failed. The bytes still parse; the refusal has to come from checking the
  // values.
  const std::vector<std::function<void(GameProgressGrid&)>> damages{
      [](GameProgressGrid& save) {
        save.matrix[3][4] = TileData{7, 0};
      },
      [](GameProgressGrid& save) {
        save.matrix[0][0] = TileData{-1, 0};
      },
      [](GameProgressGrid& save) {
        save.matrix[9][9] = TileData{2, 10};
      },
      [](GameProgressGrid& save) { save.blockList[1].blockColor = 99; },
      [](GameProgressGrid& save) { save.blockList[0].matrix = std::make_shared<IntMatrix>(2, 2); },
      [](GameProgressGrid& save) { save.bombGenerateCount = 5; },
      [](GameProgressGrid& save) { save.pointsScored = -1; },
      // One placement more and the score would pass the int32 limit.
      [](GameProgressGrid& save) { save.pointsScored = std::numeric_limits<std::int32_t>::max() - 100; },
  };
  for (std::size_t i = 0; i < damages.size(); ++i) {
    ProgressData record = RecordSamples::AllModes();
    // The copy has its own board and block list, but its shapes are still the ones the classic
    // game points to. A damage must therefore replace a shape pointer, as the fifth does, and
    // never edit the cells, or the classic game would be spoiled too.
    auto bomb = std::make_shared<GameProgressGrid>(*record.progressBomb);
    damages[i](*bomb);
    record.progressBomb = bomb;
    Put(SaveLoadProgress::fileName, RecordStreamWriter::Write(record));
    const ProgressData loaded = SaveLoadProgress::LoadGame();
    EXPECT_EQ(loaded.progressBomb, nullptr) << "damage " << i;
    // The pointer is dereferenced on the next line, so a null must stop the test here.
    ASSERT_NE(loaded.progressClassic, nullptr) << "damage " << i;
    EXPECT_EQ(*loaded.progressClassic, *record.progressClassic) << "damage " << i;
    ASSERT_NE(loaded.progressTumble, nullptr) << "damage " << i;
  }
}

TEST_F(SaveLoadTest, AFallingBlockGameWithANegativeScoreOrRowCountIsDropped) {
  // Pointers to members let one body spoil each field alone, so a check on one cannot hide a
  // missing check on the other.
  for (const auto damage : {&GameProgressTumble::pointsScored, &GameProgressTumble::rowsCleared}) {
    ProgressData record = RecordSamples::AllModes();
    auto tumble = std::make_shared<GameProgressTumble>(*record.progressTumble);
    (*tumble).*damage = -5;
    record.progressTumble = tumble;
    Put(SaveLoadProgress::fileName, RecordStreamWriter::Write(record));
    const ProgressData loaded = SaveLoadProgress::LoadGame();
    EXPECT_EQ(loaded.progressTumble, nullptr);
    EXPECT_NE(loaded.progressClassic, nullptr);
  }
}

// Unlike a saved game, the player record is not dropped for a bad value: the count -3 becomes 0
// and the other fields, such as the skin, survive.
TEST_F(SaveLoadTest, NegativeCountsInThePlayerRecordAreRaisedToZero) {
  GameData record = RecordSamples::CustomGameData();
  record.numMagicHat = -3;
  Put(SaveLoad::fileName, RecordStreamWriter::Write(record));
  const GameData loaded = SaveLoad::LoadGame();
  EXPECT_EQ(loaded.numMagicHat, 0);
  EXPECT_EQ(loaded.bestScoredTumble, 0);
  // The int32 maximum is accepted here although a running game close to it is dropped, because a
  // best score is not added to.
  EXPECT_EQ(loaded.bestScoredHard, std::numeric_limits<std::int32_t>::max()) << "a high best score is the player's";
  EXPECT_EQ(loaded.currentSkinIndex, 2);
}

// A record path that is no regular file, or a file far too large, reads as unreadable without
// blocking or allocating for it, and stays where it is.
TEST_F(SaveLoadTest, RecordPathsThatAreNotRecordFilesGiveFreshRecordsAndStay) {
  const fs::path player = directory_ / SaveLoad::fileName, progress = directory_ / SaveLoadProgress::fileName;
  // Opening a fifo for reading can wait for a writer forever, and /dev/zero never ends, so the
  // kind of file has to be checked before reading. The large file is one byte over the limit.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases{
      {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
      {"too large",
       [](const fs::path& path) {
         // The file must exist before it can be resized; growing it this way needs no large write.
         std::ofstream(path).put('x');
         fs::resize_file(path, PersistentFiles::kMaxFileSize + 1);
       }},
  };
  for (const auto& [name, make] : cases) {
    // Removing a link deletes the link, not the device it points to.
    fs::remove(player);
    fs::remove(progress);
    make(player);
    make(progress);
    // Without the resets the second and third cases would only see the records kept from the
    // first.
    GameData::ResetSharedForTests();
    ProgressData::ResetSharedForTests();
    EXPECT_EQ(GameData::getSharedGamedata(), GameData{}) << name;
    EXPECT_EQ(ProgressData::getSharedProgressData(), ProgressData{}) << name;
    // The status of the entry itself is asked for, without following a link, so a device link that
    // was removed cannot pass unnoticed.
    EXPECT_TRUE(fs::exists(fs::symlink_status(player))) << name << ": left in place";
    EXPECT_TRUE(fs::exists(fs::symlink_status(progress))) << name << ": left in place";
  }
  // The next ordinary save replaces the entry itself, not what a link points to.
  ASSERT_TRUE(SaveLoad::SaveGame());
  EXPECT_EQ(Get(SaveLoad::fileName), RecordStreamWriter::Write(GameData{}));
}

TEST_F(SaveLoadTest, AFileThatCannotBeOpenedGivesFreshRecords) {
  // A directory under the file's own name can neither be read as a record nor be replaced by a
  // file, so loading gives defaults and saving must report failure.
  fs::create_directory(directory_ / SaveLoad::fileName);
  fs::create_directory(directory_ / SaveLoadProgress::fileName);
  EXPECT_EQ(GameData::getSharedGamedata(), GameData{});
  EXPECT_EQ(ProgressData::getSharedProgressData(), ProgressData{});
  EXPECT_FALSE(SaveLoad::SaveGame()) << "the directory in the way is kept";
}

}  // namespace
}  // namespace gridfall
