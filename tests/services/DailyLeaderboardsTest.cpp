// The daily boards on the client: the local board keeps a day's first attempt only, and the
// leaderboard screen's daily tab shows today's and yesterday's boards with unverified deals marked.
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "records/DailyRecord.h"
#include "services/EmbeddedGameServices.h"
#include "services/LeaderboardScreen.h"
#include "services/LocalLeaderboard.h"
#include "tests/services/ServicesFixture.h"

namespace gridfall {
namespace {

// Fixes today at 2026-03-01, which makes yesterday 2026-02-28 on whatever day the tests run.
// Reports go through the embedded services into a database file that a separate LocalLeaderboard
// then reads back. The screen test swaps the services for a source that notes each board asked for
// and answers within the call, so a button press can be checked on the next line.
class DailyLeaderboards : public ServicesTest {
 protected:
  DailyLeaderboards() { DailyRecord::SetTodayForTests("2026-03-01"); }
};

TEST_F(DailyLeaderboards, TheLocalBoardKeepsTheDaysFirstAttemptOnly) {
  EmbeddedGameServices services(engine, (directory / "leaderboards.db").string());
  std::vector<bool> results;
  // Runs one frame after each report; the comparison below needs four results, so each completion
  // has to arrive by then.
  auto report = [&](std::int64_t score, const char* board, bool first) {
    services.ReportGame({score, board, "", "", first}, [&results](bool ok) { results.push_back(ok); });
    Frames(1);
  };
  // The board is still empty here and 90 is not kept, so the flag decides and not the lack of an
  // earlier game. Later 800 beats 300 and is still dropped: the first attempt stays, not the best
  // one.
  report(90, "daily-2026-03-01", false);  // a later attempt of a day whose first was never finished
  report(300, "daily-2026-03-01", true);
  report(800, "daily-2026-03-01", true);  // a second first attempt, say from a copied data directory
  report(40, "daily-2026-02-28", true);
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, true})) << "a game not kept still plays out";
  LocalLeaderboard board((directory / "leaderboards.db").string());
  // Best tells a failed read, which has no value, from a board without games, which is an empty
  // list; hence the check before the result is used.
  ASSERT_TRUE(board.Best("daily-2026-03-01", 10));
  ASSERT_EQ(board.Best("daily-2026-03-01", 10)->size(), 1u);
  EXPECT_EQ(board.Best("daily-2026-03-01", 10)->front().score, 300);
  EXPECT_EQ(board.Best("daily-2026-02-28", 10)->size(), 1u);
  EXPECT_TRUE(board.Best("daily-2026-01-01", 10)->empty()) << "a day nobody played is an empty board";
}

TEST_F(DailyLeaderboards, OnlyRealDaysAreBoards) {
  struct Case {
    const char* board;
    bool valid;
  };
  // 2026-02-29 has the right shape but 2026 is no leap year, unlike 2024. The name ending in
  // ";drop" starts with a valid board, so the whole string has to match.
  for (const Case& c : {Case{"daily-2026-03-01", true}, Case{"daily-2024-02-29", true}, Case{"daily-2026-02-29", false},
                        Case{"daily-2026-13-01", false}, Case{"daily-26-03-01", false}, Case{"daily", false},
                        Case{"daily-2026-03-01;drop", false}, Case{"daily-2026-03-0x", false}}) {
    SCOPED_TRACE(c.board);
    EXPECT_EQ(LocalLeaderboard::IsBoard(c.board), c.valid);
  }
  // A negative count goes back: one day before 1 March 2026 is 28 February, and one day after 31
  // December 2024 crosses into the next year.
  EXPECT_EQ(DailyRecord::DayAfter("2026-03-01", -1), "2026-02-28");
  EXPECT_EQ(DailyRecord::DayAfter("2024-12-31", 1), "2025-01-01");
}

TEST_F(DailyLeaderboards, TheDailyTabShowsTodayAndYesterdayAndMarksUnverifiedDeals) {
  std::vector<std::string> asked;
  auto source =
      std::make_shared<LeaderboardSource>([&asked](const std::string& board, LeaderboardSource::Delivery deliver) {
        asked.push_back(board);
        LeaderboardPage page{true, {{1, "Ann", 900, false, false}, {2, "Bo", 700, true, true}}, ""};
        // Any board but today's loses its second row, so yesterday's page holds Ann alone.
        if (board != "daily-2026-03-01") page.rows.pop_back();
        deliver(page);
      });
  LeaderboardScreen* screen = LeaderboardScreen::Open(engine, source);
  ASSERT_NE(screen, nullptr);
  Frames(2);
  // The daily tab's index comes from the mode table, so reordering the modes does not break the
  // test; -1 means no mode is daily.
  int daily = -1;
  for (int tab = 0; tab < ModeTable::kCount; ++tab)
    if (ModeTable::kModes[tab].daily) daily = tab;
  ASSERT_GE(daily, 0);
  EXPECT_FALSE(screen->dayTabs[0]->gameObject().activeSelf()) << "the day switch belongs to the daily tab";

  screen->ButtonTab(daily);
  EXPECT_TRUE(screen->dayTabs[0]->gameObject().activeSelf());
  EXPECT_EQ(asked.back(), "daily-2026-03-01");
  EXPECT_EQ(screen->rowNames[0]->text, "Ann");
  EXPECT_EQ(screen->rowNames[1]->text, "Bo *");
  EXPECT_EQ(screen->textLegend->text, "* unverified deal");

  screen->ButtonDay(true);
  EXPECT_EQ(asked.back(), "daily-2026-02-28");
  // This row showed "Bo *" a moment ago, so a shorter page must clear the rows it does not fill.
  EXPECT_EQ(screen->rowNames[1]->text, "");
  EXPECT_EQ(screen->textLegend->text, "") << "no marked row, no legend";
  screen->ButtonTab(0);
  EXPECT_EQ(asked.back(), "classic");
  EXPECT_FALSE(screen->dayTabs[1]->gameObject().activeSelf());
}

}  // namespace
}  // namespace gridfall
