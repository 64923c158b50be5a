// Which screen a press reaches when screens lie over each other or one is closing: the house card
// over the falling-block game over, back during a close, the hat help's ways out, the card's offer.
#include <gtest/gtest.h>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/MenuScripts.h"

namespace gridfall::testing {
namespace {

// The first pause of a launch never shows the card; waiting out its spacing on that pause screen,
// the next pause, or the falling-block game over, does.
const char* const kPastTheSpacing = "click ButtonPause\nseconds 91\nclick ButtonResume\nseconds 0.5\n";

TEST(ScreenStack, TheHouseCardOverTheFallingBlockGameOverTakesBackAndTapsFirst) {
  DataDirectory data(/*houseCards=*/true);
  ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), TumbleNearTheTop()));
  const auto result = RunDriver(std::string("scene MainTumbleGame\nseconds 3.5\n") + kPastTheSpacing +
                                    "press turbo\nseconds 0.5\nrelease turbo\nseconds 6\ndump\n"
                                    "key escape\nseconds 0.3\ndump\nclick ButtonRestart\nframes 2\ndump\n",
                                data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 3u);
  EXPECT_EQ(ScreenNames(result.dumps[0]), (Names{"CanvasInterstitial", "CanvasGameOverTumble"}))
      << "the card is drawn over the game over, so it is the top screen";
  EXPECT_EQ(result.dumps[1]["scene"], "MainTumbleGame") << "back closed the card, not the game";
  EXPECT_EQ(ScreenNames(result.dumps[1]), Names{"CanvasGameOverTumble"});
  EXPECT_EQ(result.dumps[2]["gameOver"], false) << "with the card gone, Restart answers";
}

TEST(ScreenStack, TheCardsPlayButtonStartsWhatItOffers) {
  DataDirectory data(/*houseCards=*/true);
  const auto result = RunDriver(std::string("mode Classic\nscene GameScene\nseconds 0.8\n") + kPastTheSpacing +
                                    "click ButtonPause\nseconds 0.6\ndump\nclick CanvasInterstitial/ButtonPlay\n"
                                    "frames 2\ndump\n",
                                data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 2u);
  ASSERT_EQ(ScreenNames(result.dumps[0]), (Names{"CanvasInterstitial", "CanvasPause"}));
  EXPECT_EQ(result.dumps[1]["scene"], "GameScene");
  EXPECT_EQ(result.dumps[1]["mode"], "Bomb") << "the card offered Bomb mode";
  EXPECT_EQ(result.dumps[1]["gameState"], "Playing");
}

TEST(ScreenStack, BackDuringTheCloseAfterARestartLeavesNoPauseScreenOverTheGame) {
  DataDirectory data;
  const auto result = RunDriver(
      "mode Classic\nscene GameScene\nseconds 0.8\nclick ButtonPause\nseconds 0.6\nclick ButtonRestart\n"
      "frames 3\nkey escape\nseconds 0.5\ndump\nkey escape\nseconds 0.6\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 2u);
  EXPECT_EQ(ScreenNames(result.dumps[0]), Names{});
  EXPECT_EQ(result.dumps[0]["gameState"], "Playing");
  EXPECT_EQ(ScreenNames(result.dumps[1]), Names{"CanvasPause"}) << "once the close is over, back pauses again";
  EXPECT_EQ(result.dumps[1]["gameState"], "Pause");
}

TEST(ScreenStack, TheHatHelpClosesByItsCrossATapBesideTheCardOrItsLastPage) {
  const std::string help =
      "scene MainMenuScene\nseconds 0.6\nclick ButtonPlay\nseconds 0.6\nclick ButtonClassic\n"
      "seconds 0.8\n";
  struct Way {
    const char* name;
    std::string steps;
  };
  // The dim's centre lies under the card, so the tap beside it goes near the top of the screen.
  for (const Way& way : {Way{"cross", "click CanvasMagicHatTutorial/ButtonClose\n"},
                         Way{"outside", "touch began 540 1880\ntouch ended 540 1880\n"},
                         Way{"last page", "click ButtonNextPage\nclick ButtonNextPage\n"}}) {
    DataDirectory data;
    const auto result = RunDriver(help + "dump\n" + way.steps + "seconds 0.3\ndump\n", data);
    ASSERT_EQ(result.exitCode, 0) << way.name << ": " << result.errors;
    ASSERT_EQ(result.dumps.size(), 2u);
    EXPECT_EQ(ScreenNames(result.dumps[0]), Names{"CanvasMagicHatTutorial"}) << way.name;
    EXPECT_EQ(ScreenNames(result.dumps[1]), Names{}) << way.name;
    EXPECT_EQ(result.dumps[1]["gameState"], "Playing") << way.name;
  }
}

}  // namespace
}  // namespace gridfall::testing
