// The desktop's keys over the grid game: P pauses and resumes, Esc pauses and resumes, R
// restarts only from a screen, the pause screen holds off the other keys, and fast presses all count.
#include "app/DesktopKeys.h"
#include "presentation/ThemeModeController.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

class DesktopKeysTest : public GridTest {
 protected:
  void SetUp() override {
    StartGame();
    DesktopKeys::Install(*engine);
    Place(0, 0, 0);
    points = game().pointsScored;
    filled = FilledCount();
  }
  void Press(Key key) {
    backend.QueueKeyDown(key);
    engine->RunFrame();
  }
  void Settle() { Seconds(1.0f); }  // slides and fades are over
  int points = 0;
  int filled = 0;
};

TEST_F(DesktopKeysTest, PAndEscOnThePauseScreenResumeTheGame) {
  for (Key resume : {Key::P, Key::Escape}) {
    Press(Key::P);
    Settle();
    ASSERT_EQ(game().gameState, GameState::Pause);
    Press(resume);
    Settle();
    EXPECT_EQ(game().gameState, GameState::Playing);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_FALSE(engine->Find("CanvasPause"));
  }
  Press(Key::Escape);  // in play, Esc is back: it pauses, and quits only from the main menu
  EXPECT_EQ(game().gameState, GameState::Pause);
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(DesktopKeysTest, RestartsOnlyFromThePauseOrGameOverScreen) {
  Press(Key::R);
  Settle();
  EXPECT_EQ(game().pointsScored, points);  // a stray R in play changes nothing
  EXPECT_EQ(FilledCount(), filled);

  Press(Key::P);
  Settle();
  Press(Key::R);
  Settle();
  EXPECT_EQ(game().gameState, GameState::Playing);
  EXPECT_EQ(game().pointsScored, 0);
  EXPECT_FALSE(engine->Find("CanvasPause"));

  Place(0, 0, 0);
  game().GameOver(false);
  Settle();
  Press(Key::R);
  Settle();
  EXPECT_EQ(game().gameState, GameState::Playing);
  EXPECT_EQ(FilledCount(), 0);
  EXPECT_FALSE(engine->Find("CanvasGameOver"));
}

TEST_F(DesktopKeysTest, PauseScreenHoldsOffTheSkinThemeAndModeKeys) {
  const GameData before = record();
  Press(Key::P);
  Settle();
  for (Key key : {Key::S, Key::T, Key::Digit2, Key::Digit3}) Press(key);
  Settle();
  EXPECT_EQ(record().currentSkinIndex, before.currentSkinIndex);
  EXPECT_EQ(record().isDayMode, before.isDayMode);
  EXPECT_EQ(GameController::gameMode, GameMode::Classic);
  EXPECT_EQ(game().gameState, GameState::Pause);
  EXPECT_EQ(game().pointsScored, points);
}

TEST_F(DesktopKeysTest, FourQuickPressesAdvanceTheSkinByFour) {
  for (int i = 0; i < 4; ++i) backend.QueueKeyDown(Key::S);
  Frames(5);
  EXPECT_EQ(record().currentSkinIndex, 4);
}

}  // namespace gridfall
