// The menus and screens played with the mouse alone, through the driver's clicks: the start-up flow,
// the slide to rest, the mode choice, the skins, the help, the theme, the store, pause and game over,
// and the back key.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/MenuScripts.h"

namespace gridfall::testing {
namespace {

// The waits of 1.9 s and 0.2 s put the first two dumps on either side of the move from the
// start-up scene to the menu at 2 s. After the click on Play the dumps come at 0, 0.45, 0.55 and
// 1.55 s, so they bracket the half second of the slide.
TEST(Menus, StartUpOpensTheMenuWhoseScreensComeToRestHalfASecondAfterTheyOpen) {
  DataDirectory data;
  const auto result = RunDriver(
      "seconds 1.9\ndump\nseconds 0.2\ndump\n"
      "click ButtonPlay\ndump\nseconds 0.45\ndump\nseconds 0.1\ndump\nseconds 1\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The dumps are indexed below without a bounds check, so a wrong count must end the test here;
  // an EXPECT would run on into a missing element.
  ASSERT_EQ(result.dumps.size(), 6u);
  EXPECT_EQ(result.dumps[0]["scene"], "StartupScene");
  EXPECT_EQ(result.dumps[1]["scene"], "MainMenuScene");
  EXPECT_EQ(ScreenNames(result.dumps[1]), Names{"CanvasMainMenu"});
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  // The menu stays open beneath the card, hence two names.
  EXPECT_EQ(ScreenNames(result.dumps[2]), (Names{"CanvasNewGame", "CanvasMainMenu"}));
  // The card starts wholly above the top edge (1920 pixels) and rests once its half second is over.
  const auto classicY = [&](int dump) { return ShownButton(result.dumps[dump], "ButtonClassic")["y"].get<int>(); };
  // Heights grow upwards, so a card sliding in from above gives falling values. If the button were
  // missing, ShownButton would return null and get<int> would throw instead of yielding a
  // position.
  EXPECT_GT(classicY(2), 1920);
  EXPECT_GT(classicY(3), classicY(5));
  EXPECT_EQ(classicY(4), classicY(5));
}

// The waits add up to 1.6 s at the first dump and 3.1 s at the second, one before and one after
// the start-up wait ends. A late jump to the menu would therefore show only in the second dump.
TEST(Menus, AQuickPlayerIsNotSentBackToTheMenuWhenTheStartUpWaitRunsOut) {
  DataDirectory data;
  // Return on Play leaves the start-up screen at once; Classic opens the game well before its 2 s.
  const auto result = RunDriver(
      "key return\nseconds 0.6\nclick ButtonPlay\nseconds 0.6\nclick ButtonClassic\nseconds 0.4\ndump\n"
      "seconds 1.5\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 2u);
  EXPECT_EQ(result.dumps[0]["scene"], "GameScene");
  EXPECT_EQ(result.dumps[1]["scene"], "GameScene");
}

// Each pass first closes the choice without picking, then picks a mode and looks twice: 6 frames
// after the click, while the choice is still fading, and 14 frames after it, when the game has
// opened.
TEST(Menus, AModeIsSetOnlyWhenTheChoiceHasClosedAndClosingWithoutOneKeepsTheMenu) {
  for (const std::string mode : {"Classic", "Bomb", "Hard"}) {
    SCOPED_TRACE(mode);
    DataDirectory data;
    // Bomb gives ButtonBombMode and Hard gives ButtonHardMode; Classic alone has no "Mode" at the
    // end of its button's name.
    const std::string button = mode == "Classic" ? "ButtonClassic" : "Button" + mode + "Mode";
    const auto result = RunDriver(
        "mode Hard\nscene MainMenuScene\nseconds 0.6\nclick ButtonPlay\nseconds 0.6\nclick ButtonClose\n"
        "seconds 0.3\ndump\nmode Classic\nclick ButtonPlay\nseconds 0.6\nclick " +
            button + "\nframes 6\ndump\nframes 8\ndump\n",
        data);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.dumps.size(), 3u);
    EXPECT_EQ(result.dumps[0]["scene"], "MainMenuScene");
    EXPECT_EQ(result.dumps[0]["mode"], "Hard");
    EXPECT_EQ(ScreenNames(result.dumps[0]), Names{"CanvasMainMenu"});
    // During the fade the menu and the old mode stay; at its end the mode is set and the game opens.
    EXPECT_EQ(result.dumps[1]["scene"], "MainMenuScene");
    // The script put the mode back to Classic before this choice, so in the Bomb and Hard passes a
    // mode set too early would fail here. In the Classic pass the two are equal, and the scene
    // check above carries the test.
    EXPECT_EQ(result.dumps[1]["mode"], "Classic");
    EXPECT_EQ(result.dumps[2]["scene"], "GameScene");
    EXPECT_EQ(result.dumps[2]["mode"], mode);
  }
}

TEST(Menus, SkinsThemeAndStoreAreReachedFromTheMenu) {
  DataDirectory data;
  const auto result = RunDriver(
      "scene MainMenuScene\nseconds 0.6\nclick ButtonSettings\nseconds 0.6\nclick ButtonSkin3\ndump\n"
      "click ButtonBack\ndump\nclick ButtonToogleDayNight\ndump\nclick ButtonRate\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 4u);
  EXPECT_EQ(result.dumps[0]["settings"]["skin"], 3);
  // Back removes the skin screen at once, without its hide.
  EXPECT_EQ(ScreenNames(result.dumps[1]), Names{"CanvasMainMenu"});
  // This is the state before the theme button is clicked; without it, the true in the next dump
  // would not prove that the click changed anything.
  EXPECT_EQ(result.dumps[1]["settings"]["isDayMode"], false);
  EXPECT_EQ(result.dumps[2]["settings"]["isDayMode"], true);
  EXPECT_EQ(result.dumps[2]["background"], (nlohmann::json{1.0, 1.0, 1.0}));
  // The whole list is compared, so the click must open exactly one address and nothing earlier in
  // the script may have opened another.
  EXPECT_EQ(result.dumps[3]["opened"],
            nlohmann::json::array({"https://play.google.com/store/apps/details?id=com.gridfall.game"}));
}

TEST(Menus, TheStoreAddressIsASettingAndOnlyASchemeAndHostAreTaken) {
  DataDirectory data;
  // The stream is a temporary that closes at the end of this statement, so the script is fully on
  // disk before either run reads it.
  std::ofstream(data.file("rate.txt")) << "scene MainMenuScene\nseconds 0.6\nclick ButtonRate\ndump\n";
  const auto run = [&](const std::string& store) {
    return RunProgram({"--headless", "--script", data.file("rate.txt"), "--data-dir", data.path(), "--store", store},
                      data);
  };
  EXPECT_EQ(run("http://127.0.0.1:9000").exitCode, 0);
  const auto bad = run("https://host/x;rm -rf");
  // A path after the host is enough to leave the accepted form. The program must refuse the option
  // with exit code 2 and name it in the error.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.errors.find("--store"), std::string::npos) << bad.errors;
}

TEST(Menus, AFirstGameFromTheMenuShowsTheTwoPagesOfTheHatHelpOnce) {
  DataDirectory data;
  const auto result = RunDriver(
      "scene MainMenuScene\nseconds 0.6\nclick ButtonPlay\nseconds 0.6\nclick ButtonClassic\nseconds 0.8\ndump\n"
      "click ButtonNextPage\ndump\nclick ButtonNextPage\nseconds 0.3\ndump\n"
      "place 0 0 0\nclick ButtonPause\nseconds 0.6\nclick ButtonHome\nseconds 0.6\n"
      "click ButtonPlay\nseconds 0.6\nclick ButtonClassic\nseconds 0.8\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 4u);
  EXPECT_EQ(ScreenNames(result.dumps[0]), Names{"CanvasMagicHatTutorial"});
  EXPECT_EQ(ScreenNames(result.dumps[1]), Names{"CanvasMagicHatTutorial"});  // page 2
  EXPECT_TRUE(ScreenNames(result.dumps[2]).empty());
  // The help had the touches: the game starts only once it has gone.
  EXPECT_EQ(result.dumps[3]["scene"], "GameScene");
  // Points above zero show that the earlier placement was kept and the same game resumed, since a
  // new one would start from 0. No help screen may be open over it this time.
  EXPECT_GT(result.dumps[3]["pointsScored"].get<int>(), 0);
  EXPECT_TRUE(ScreenNames(result.dumps[3]).empty());
}

// Ten frames after the click on Resume the game must still be paused, and three frames later it
// must be playing. Sound and music are each clicked once, so each switch ends up off and must stay
// so after the pause closes.
TEST(Menus, PauseResumesAFifthOfASecondAfterItsHideAndKeepsTheSwitches) {
  DataDirectory data;
  const auto result = RunDriver(
      "scene GameScene\nseconds 0.7\nclick ButtonPause\nseconds 0.6\nclick ButtonSound\nclick ButtonMusic\n"
      "click ButtonResume\nframes 10\ndump\nframes 3\ndump\n"
      "click ButtonPause\nseconds 0.6\nclick ButtonHome\nframes 1\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 3u);
  EXPECT_EQ(result.dumps[0]["gameState"], "Pause");
  EXPECT_EQ(result.dumps[1]["gameState"], "Playing");
  EXPECT_TRUE(ScreenNames(result.dumps[1]).empty());
  EXPECT_EQ(result.dumps[1]["settings"]["isSoundOff"], true);
  EXPECT_EQ(result.dumps[1]["settings"]["isMusicOff"], true);
  EXPECT_EQ(result.dumps[2]["scene"], "MainMenuScene");
}

TEST(Menus, TheLastMoveShowsTheMessageThenTheScoreAndHomeReturnsToTheMenu) {
  DataDirectory data;
  // The save has to be in place before the driver starts, because the game scene loads it. The
  // single cell of tray piece 0 then ends the game at once.
  ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), LastMoveSave()));
  const auto result = RunDriver(
      "scene GameScene\nseconds 0.7\nplace 0 0 0\nframes 2\ndump\nseconds 1.6\ndump\nclick ButtonRestart\nseconds "
      "0.3\ndump\n"
      "place 0 0 0\nkey escape\nseconds 0.6\nclick ButtonHome\nframes 1\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 4u);
  EXPECT_EQ(result.dumps[0]["gameState"], "GameOver");
  EXPECT_EQ(ScreenNames(result.dumps[0]), Names{"CanvasGameOver"});
  // The message first: the card and its buttons are not shown yet.
  EXPECT_TRUE(ShownButton(result.dumps[0], "ButtonRestart").is_null());
  EXPECT_FALSE(ShownButton(result.dumps[1], "ButtonRestart").is_null());
  // The saved 321 points plus one for the single cell placed.
  EXPECT_EQ(result.dumps[1]["bestScore"], 322);
  EXPECT_EQ(result.dumps[2]["gameState"], "Playing");
  // Restart must deal a new game and not reload the finished one, which would show its old points.
  EXPECT_EQ(result.dumps[2]["pointsScored"], 0);
  EXPECT_EQ(result.dumps[3]["scene"], "MainMenuScene");
}

// Escape is tried on a running game, the pause screen, the skins, the mode choice and the bare
// menu. The first and third dumps follow the key directly, so those effects must be immediate,
// while the other two screens get 0.3 s to close.
TEST(Menus, BackClosesTheTopScreenPausesAGameAndQuitsFromTheMenu) {
  DataDirectory data;
  const auto result = RunDriver(
      "scene GameScene\nseconds 0.7\nkey escape\ndump\nseconds 0.6\nkey escape\nseconds 0.3\ndump\n"
      "scene MainMenuScene\nseconds 0.6\nclick ButtonSettings\nseconds 0.6\nkey escape\ndump\nclick "
      "ButtonPlay\nseconds 0.6\n"
      "key escape\nseconds 0.3\ndump\nkey escape\ndump\n",
      data);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 4u);  // nothing after the quit
  EXPECT_EQ(result.dumps[0]["gameState"], "Pause");
  EXPECT_EQ(result.dumps[1]["gameState"], "Playing");
  EXPECT_EQ(ScreenNames(result.dumps[2]), Names{"CanvasMainMenu"});
  EXPECT_EQ(ScreenNames(result.dumps[3]), Names{"CanvasMainMenu"});
}

// One step up followed by Return quits, and two steps up come back to the entry that opens the
// menu. Each run has its own data directory, so neither can affect the other.
TEST(Menus, TheKeyboardMenuOfTheStartUpSceneSwitchesAndActs) {
  DataDirectory play, quit;
  const auto played = RunDriver("scene 0\nkey up\nkey up\nkey return\ndump\n", play);
  ASSERT_EQ(played.exitCode, 0) << played.errors;
  ASSERT_EQ(played.dumps.size(), 1u);
  EXPECT_EQ(played.dumps[0]["scene"], "MainMenuScene");
  const auto quitted = RunDriver("scene 0\nkey up\nkey return\ndump\n", quit);
  ASSERT_EQ(quitted.exitCode, 0) << quitted.errors;
  EXPECT_TRUE(quitted.dumps.empty());
}

TEST(Menus, AClickOnNoShownButtonIsABadLine) {
  DataDirectory data;
  // Neither a button of another scene nor one still sliding in from above the screen.
  const auto absent = RunDriver("scene MainMenuScene\nseconds 0.6\nclick ButtonResume\n", data);
  EXPECT_EQ(absent.exitCode, 2);
  // The click is the script's third line, and the error must point to it.
  EXPECT_NE(absent.errors.find("line 3"), std::string::npos) << absent.errors;
  // With no wait after the scene opens, the button exists but has not yet slid into view, so the
  // refusal has a different reason from the one above.
  const auto sliding = RunDriver("scene MainMenuScene\nclick ButtonPlay\n", data);
  EXPECT_EQ(sliding.exitCode, 2);
  EXPECT_NE(sliding.errors.find("off the screen"), std::string::npos) << sliding.errors;
}

}  // namespace
}  // namespace gridfall::testing

namespace gridfall::testing {
namespace {

// The piece is moved left before the pause, so the state compared includes a move by the player.
// The last dump comes only two frames after the return, to catch the piece as it was restored.
TEST(FallingBlockScreens, HomeFromThePauseResumesTheSamePieceOnTheNextVisitFromTheMenu) {
  DataDirectory data;
  const auto result = RunDriver(
      "scene MainMenuScene\nseconds 0.6\nclick ButtonPlayTumble\nseconds 4.5\npress left\nrelease left\n"
      "click ButtonPause\nseconds 0.6\ndump\nclick ButtonHome\nseconds 0.6\ndump\n"
      "click ButtonPlayTumble\nframes 2\ndump\n",
      data, 4);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 3u);
  EXPECT_EQ(result.dumps[0]["scene"], "MainTumbleGame");
  EXPECT_EQ(ScreenNames(result.dumps[0]), Names{"CanvasPause"});
  EXPECT_EQ(result.dumps[1]["scene"], "MainMenuScene");
  EXPECT_EQ(result.dumps[2]["scene"], "MainTumbleGame");
  // Two null pieces would compare equal and the next check would pass without proving anything, so
  // a piece must exist first.
  ASSERT_FALSE(result.dumps[0]["piece"].is_null());
  EXPECT_EQ(result.dumps[2]["piece"], result.dumps[0]["piece"]);
}

// The saved well is nearly full, so after the pause has been opened and closed with Escape, half a
// second of turbo and a 5.2 s wait are enough to reach the game-over screen.
TEST(FallingBlockScreens, BackPausesAndResumesAndTheGameOverScreenGoesHome) {
  DataDirectory data;
  ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), TumbleNearTheTop()));
  const auto result = RunDriver(
      "scene MainTumbleGame\nseconds 3.5\nkey escape\ndump\nseconds 0.6\nkey escape\nseconds 0.3\ndump\n"
      "press turbo\nseconds 0.5\nrelease turbo\nseconds 5.2\ndump\nclick ButtonHome\nseconds 0.3\ndump\n",
      data, 4);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  ASSERT_EQ(result.dumps.size(), 4u);
  EXPECT_EQ(result.dumps[0]["isPaused"], true);
  EXPECT_EQ(ScreenNames(result.dumps[0]), Names{"CanvasPause"});
  EXPECT_EQ(result.dumps[1]["isPaused"], false);
  // The pause screen must be gone as well as the flag cleared, or it would still lie over the game
  // during the turbo drop that follows.
  EXPECT_TRUE(ScreenNames(result.dumps[1]).empty());
  EXPECT_EQ(result.dumps[2]["gameOver"], true);
  EXPECT_EQ(ScreenNames(result.dumps[2]), Names{"CanvasGameOverTumble"});
  EXPECT_EQ(result.dumps[3]["scene"], "MainMenuScene");
}

}  // namespace
}  // namespace gridfall::testing
