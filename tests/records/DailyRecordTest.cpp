// The daily file: it keeps the day's attempt, the best and the daily game, and a damaged one costs
// nothing but itself.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "records/DailyRecord.h"
#include "records/ProgressData.h"
#include "records/SaveLoadProgress.h"
#include "tests/ScratchDirectory.h"

namespace gridfall {
namespace {

// Saves the daily record and the saved games in a scratch directory, then reads them back as a new
// process would. Values go from the shared objects into two files, and a reset clears the shared
// objects so that the next access has to load. Saves must be finished before a file is read or
// overwritten.
class DailyRecordTest : public ::testing::Test {
 protected:
  DailyRecordTest() {
    // The directory is set before anything is loaded or saved, which keeps the test out of any
    // other record.
    PersistentFiles::SetDirectory(scratch.path().string());
    ProcessState::ResetAll();
  }
  ~DailyRecordTest() override { ProcessState::ResetAll(); }

  // Each call builds a new game with one filled cell and one piece, so the comparisons below are
  // by value. The points tell the classic game, 10, from the daily one, 20.
  static std::shared_ptr<GameProgressGrid> AGame(int points) {
    auto game = std::make_shared<GameProgressGrid>();
    game->matrix[3][4] = TileData{2, 0};
    game->blockList = {BlockData{std::make_shared<const IntMatrix>(IntMatrix{{1, 1}}), 3}};
    game->pointsScored = points;
    return game;
  }

  ScratchDirectory scratch{"gridfall-daily-record"};
};

TEST_F(DailyRecordTest, TheDailyGameAttemptAndBestComeBackAndTheOtherSavedGamesKeepTheirFile) {
  ProgressData& progress = ProgressData::getSharedProgressData();
  progress.progressClassic = AGame(10);
  progress.progressDaily = AGame(20);
  DailyRecord::Shared().attemptDay = "2026-03-01";
  DailyRecord::Shared().best = 450;
  ASSERT_TRUE(SaveLoadProgress::SaveGame());
  ASSERT_TRUE(SaveLoadProgress::SaveGameOf(GameMode::Daily));
  PersistentFiles::FinishSaves();

  // Without this reset the checks would only see the objects still in memory.
  ProcessState::ResetAll();
  const ProgressData& back = ProgressData::getSharedProgressData();
  ASSERT_TRUE(back.progressDaily);
  EXPECT_EQ(*back.progressDaily, *AGame(20));
  EXPECT_EQ(*back.progressClassic, *AGame(10));
  EXPECT_EQ(DailyRecord::Shared().attemptDay, "2026-03-01");
  EXPECT_EQ(DailyRecord::Shared().best, 450);
  // The shared progress brings both files together, while LoadGame alone must come back without
  // the daily game.
  EXPECT_FALSE(SaveLoadProgress::LoadGame().progressDaily) << "the daily game is not in the saved-games file";
}

TEST_F(DailyRecordTest, ADamagedDailyFileReadsAsNoAttemptNoBestAndNoGame) {
  DailyRecord::Shared().attemptDay = "2026-03-01";
  DailyRecord::Shared().best = 450;
  ASSERT_TRUE(DailyRecord::Save(AGame(20)));
  PersistentFiles::FinishSaves();
  const std::string path = PersistentFiles::PathOf(DailyRecord::fileName);
  const auto good = PersistentFiles::ReadAll(path);
  ASSERT_TRUE(good);
  const std::string text(good->begin(), good->end());
  // The file is a text part closed by an empty line, followed by the game's bytes. Adding 2 keeps
  // both line ends in the header.
  const std::string header = text.substr(0, text.find("\n\n") + 2);

  struct Case {
    const char* name;
    std::string bytes;
    // True where the text part is whole: the day and best then survive even though the game is
    // lost.
    bool keepsDay;
  };
  // Cutting 7 bytes off the end damages only the game, so the day stays. In the last case the text
  // part is complete, but 30 February is no date and 99999999999 doesn't fit a 32-bit integer, so
  // both read as unset.
  const Case cases[] = {
      {"empty", "", false},
      {"another file's header", "gridfall-daily 2\nattempt 2026-03-01\n\n", false},
      {"no end of the text part", "gridfall-daily 1\nattempt 2026-03-01", false},
      {"a game cut short", text.substr(0, text.size() - 7), true},
      {"no game bytes but junk", header + "junk", true},
      {"an impossible day and best", "gridfall-daily 1\nattempt 2026-02-30\nbest 99999999999\n\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Load opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    const DailyRecord record = DailyRecord::Load();
    EXPECT_FALSE(record.game);
    EXPECT_EQ(record.attemptDay, c.keepsDay ? "2026-03-01" : "");
    EXPECT_EQ(record.best, c.keepsDay ? 450 : 0);
  }
}

}  // namespace
}  // namespace gridfall
