// Where a grid game's draws come from: a ticket from the services, the day's deal for Daily, or the
// game's own draws; and that the game keeps its deal through a resume and reports with it.
#include "grid/GameDeal.h"
#include "grid/core/DailySeed.h"
#include "records/DailyRecord.h"
#include "tests/FakeGameServices.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {
namespace {

// The base constructor has already chosen a scratch directory and reset the process state, so the
// day set here survives into the test's first game. A test fills the fake services, starts or
// relaunches a game, then reads the deal it holds and the reports it sent.
class DealTest : public GridTest {
 protected:
  DealTest() { DailyRecord::SetTodayForTests(kToday); }

  // What a fresh launch of the game has: only the files.
  void Relaunch(GameMode mode) {
    // Saves still pending must reach the disk before the reset, because the relaunched game has
    // only the files to read.
    PersistentFiles::FinishSaves();
    ProcessState::ResetAll();
    // The day is set again after the reset from `today`, so a test moves the date by assigning
    // `today` before it calls this.
    DailyRecord::SetTodayForTests(today);
    StartGame(mode);
  }
  // The tray's shapes and colours.
  std::vector<std::pair<IntMatrix, int>> TrayShapes() {
    std::vector<std::pair<IntMatrix, int>> shapes;
    // The matrix is copied by value, so the result can still be compared after the engine and its
    // pieces are gone.
    for (const auto& piece : tray().listBlocks) shapes.push_back({*piece->renderMatrix, piece->shapeName});
    return shapes;
  }
  void EndGame(int points) {
    game().pointsScored = points;
    game().GameOver(false);
  }

  static constexpr const char* kToday = "2026-12-25";
  std::string today = kToday;
  FakeGameServices services;
};

TEST_F(DealTest, ASignedInGameDealsFromItsTicketKeepsItThroughAResumeAndReportsWithIt) {
  services.signedIn = true;
  services.tickets["hard"] = {"T-hard-1", "hard", 424242};
  StartGame(GameMode::Hard);
  ASSERT_TRUE(game().replay.has_value());
  EXPECT_EQ(game().replay->seed, 424242u);
  EXPECT_EQ(game().replay->offset, 0u);
  EXPECT_EQ(game().deal.ticket, "T-hard-1");
  EXPECT_GE(services.ticketPreparations, 1) << "the spent ticket is replaced in the background";
  // Dealing takes the ticket out of the store, so the ticket seen after the relaunch below can
  // come only from the saved files.
  EXPECT_TRUE(services.tickets.empty());

  Place(0, 0, 0);
  Relaunch(GameMode::Hard);
  ASSERT_TRUE(game().replay.has_value());
  EXPECT_EQ(game().replay->seed, 424242u);
  EXPECT_EQ(game().deal.ticket, "T-hard-1") << "the resumed game still holds its ticket";
  EndGame(120);
  ASSERT_EQ(services.games.size(), 1u);
  EXPECT_EQ(services.games[0].ticket, "T-hard-1");
  EXPECT_EQ(services.games[0].board, "hard");
  // Decoding the reported replay shows that it carries the ticket's seed, not just the ticket's
  // name.
  EXPECT_EQ(Replay::FromBase64(services.games[0].replay)->seed, 424242u);
}

TEST_F(DealTest, WithoutATicketTheGamePlaysItsOwnDrawsAndReportsUnticketed) {
  services.signedIn = true;
  StartGame(GameMode::Classic);
  // 7 is the seed GridTest's constructor gives the shared random source.
  EXPECT_EQ(game().replay->seed, 7u) << "the shared draws go on as before";
  EndGame(50);
  ASSERT_EQ(services.games.size(), 1u);
  EXPECT_EQ(services.games[0].ticket, "");
  EXPECT_EQ(services.games[0].board, "classic");
}

// With today at 2026-12-25, the ticket for "daily-2026-12-24" is passed over: the game holds no
// ticket and its seed is the offline one for today, not 99. The ticket for "daily-2026-12-25" is
// taken and its seed 99 is used. Both games belong to today's board.
TEST_F(DealTest, ADailyTicketDealsOnlyOnItsOwnDay) {
  services.signedIn = true;
  struct Case {
    const char* board;
    bool used;
  };
  for (const Case& c : {Case{"daily-2026-12-24", false}, Case{"daily-2026-12-25", true}}) {
    SCOPED_TRACE(c.board);
    services.tickets["daily"] = {"T-daily", c.board, 99};
    StartGame(GameMode::Daily);
    EXPECT_EQ(game().deal.ticket, c.used ? "T-daily" : "");
    EXPECT_EQ(game().replay->seed, c.used ? 99u : DailySeed::Offline(kToday));
    EXPECT_EQ(game().replay->mode, GameMode::Classic) << "Daily plays Classic's rules";
    EXPECT_EQ(game().deal.board, "daily-2026-12-25");
    game().RestartGame();
  }
}

TEST_F(DealTest, EveryDeviceDealsTheSameDailyGameOnADayAndAnotherTheNextDay) {
  auto dailyTray = [this](const std::string& day, unsigned processSeed) {
    const ScratchDirectory other("daily-" + day + "-" + std::to_string(processSeed));
    // The directory changes before the reset, so whatever is read afterwards comes from this
    // call's own empty directory.
    PersistentFiles::SetDirectory(other.path().string());
    ProcessState::ResetAll();
    // The process seeds differ on purpose: a daily deal that leaned on the shared random source
    // would give different trays for the same day.
    Random::Shared().Seed(processSeed);
    DailyRecord::SetTodayForTests(day);
    StartGame(GameMode::Daily);
    const auto shapes = TrayShapes();
    // The engine goes first, while its directory still exists; `other` is destroyed when the
    // lambda returns.
    engine.reset();
    return shapes;
  };
  const auto first = dailyTray("2026-12-25", 1), second = dailyTray("2026-12-25", 2);
  EXPECT_EQ(first, second) << "two data directories, two process seeds, one day";
  EXPECT_NE(first, dailyTray("2026-12-26", 1));
}

TEST_F(DealTest, OnlyTheDaysFirstDailyGameIsItsAttemptAndAResumeKeepsTheDayItBegan) {
  services.signedIn = true;
  StartGame(GameMode::Daily);
  EXPECT_TRUE(game().deal.firstAttempt);
  Place(0, 0, 0);
  // Resumed after midnight: it still reports to the day it began, as that day's attempt.
  today = "2026-12-26";
  Relaunch(GameMode::Daily);
  // A score above zero shows that the placed piece came back, so this is the resumed game and not
  // a new one.
  EXPECT_GT(game().pointsScored, 0);
  EndGame(300);
  ASSERT_EQ(services.games.size(), 1u);
  EXPECT_EQ(services.games[0].board, "daily-2026-12-25");
  EXPECT_TRUE(services.games[0].firstAttempt);

  // The next launch keeps the daily best, and its new game is the new day's attempt; the one after
  // it, even after another launch, is not.
  Relaunch(GameMode::Daily);
  // The relaunch reset the process state, so this best was read back from disk.
  EXPECT_EQ(DailyRecord::Shared().best, 300);
  EXPECT_TRUE(game().deal.firstAttempt);
  EXPECT_EQ(game().deal.board, "daily-2026-12-26");
  // No piece was placed in the new day's game, so starting it is enough to use up the attempt.
  game().RestartGame();
  EXPECT_FALSE(game().deal.firstAttempt);
  Relaunch(GameMode::Daily);
  EXPECT_FALSE(game().deal.firstAttempt);
}

TEST_F(DealTest, ADamagedDealFileLeavesTheResumedGameUnticketedOnItsOwnBoard) {
  services.signedIn = true;
  services.tickets["classic"] = {"T-classic", "classic", 5};
  StartGame(GameMode::Classic);
  Place(0, 0, 0);
  // Pending saves are written out now, so that none of them lands later on top of the first
  // damaged file.
  PersistentFiles::FinishSaves();
  // In turn: a ticket with no seed, a deal for another mode's board, text that is no deal at all,
  // and an empty file. Each must end the same way, with no ticket and Classic's own board.
  for (const char* damage : {"board classic\nticket T-classic\n", "board bomb\nseed 5\n", "garbage", ""}) {
    SCOPED_TRACE(damage);
    const std::string text = damage;
    ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PersistentFiles::PathOf(GameDeal::FileNameOf(GameMode::Classic)),
                                                   std::vector<std::uint8_t>(text.begin(), text.end())));
    Relaunch(GameMode::Classic);
    EXPECT_GT(game().pointsScored, 0) << "the saved game itself is untouched";
    EXPECT_EQ(game().deal.ticket, "");
    EXPECT_EQ(game().deal.board, "classic");
  }
}

}  // namespace
}  // namespace gridfall
