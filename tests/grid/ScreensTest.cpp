// The pause and game-over screens over the grid game: the slide in, resume and restart through the
// hide, the count-up of the final score.
#include "platform/BoxArea.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/SoundSource.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/screens/CanvasGameOver.h"
#include "presentation/screens/CanvasPause.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

class ScreensTest : public GridTest {
 protected:
  // Null once the screen has left the scene, which the tests use to tell whether it is still
  // there.
  GameObject* Screen(const char* name) { return engine->Find(name); }
  // Expects the button directly under the screen's Card, and a screen without a Card would crash
  // here. The ASSERT leaves only this helper on failure, so the calling test carries on.
  void Press(GameObject& screen, const char* button) {
    GameObject* found = screen.FindChild("Card")->FindChild(button);
    ASSERT_TRUE(found) << button;
    found->GetComponent<Button>()->Click();
  }
  // Searches everything recorded since the log was last cleared, so clear it first where an
  // earlier sound could match.
  bool Played(const std::string& clip) {
    for (const auto& play : backend.recordedAudio().played())
      if (play.clipName == clip) return true;
    return false;
  }
};

TEST_F(ScreensTest, PauseSlidesInFromAboveAndResumesOnlyOnceTheFadeHasEnded) {
  StartGame(GameMode::Classic);
  game().PauseGame();
  engine->RunFrame();
  GameObject* screen = Screen("CanvasPause");
  ASSERT_TRUE(screen);
  auto& pause = *screen->GetComponent<CanvasPause>();
  GameObject& card = *pause.panelMain;
  const float canvasHeight = screen->GetComponent<Rectangle>()->height();
  const float cardHeight = card.GetComponent<Rectangle>()->height();
  // The slide starts with the card's lower edge on the canvas's upper edge and ends centred.
  EXPECT_NEAR(pause.AboveTopEdge().y - cardHeight / 2, canvasHeight, 1e-3f);
  // One frame in, the card must still be on its way down.
  EXPECT_GT(card.localPosition().y, 0);
  Seconds(CanvasGame::kSlideSeconds);
  ExpectNear(card.localPosition(), {0, 0, 0});

  Press(*screen, "ButtonResume");
  // Resuming waits for the screen's hide: the game is still paused 0.1 seconds after the press and
  // is playing by 0.25. Input during the fade therefore still meets a paused game.
  Seconds(0.1f);
  EXPECT_EQ(game().gameState, GameState::Pause);
  EXPECT_TRUE(Screen("CanvasPause"));
  Seconds(0.15f);
  EXPECT_EQ(game().gameState, GameState::Playing);
  EXPECT_FALSE(Screen("CanvasPause"));
}

TEST_F(ScreensTest, RestartFromThePauseScreenPlaysAtOnceAndTheScreenLeavesAfterTheFade) {
  StartGame(GameMode::Classic);
  Place(0, 0, 0);
  // Makes sure there is a saved game, or its absence after the restart would prove nothing.
  ASSERT_TRUE(GameController::GetGameProgress());
  game().PauseGame();
  Seconds(0.6f);
  Press(*Screen("CanvasPause"), "ButtonRestart");
  // Checked with no frame run since the press: unlike resume, restart changes the state at once,
  // and the screen fades out over a game already in play.
  EXPECT_EQ(game().gameState, GameState::Playing);
  EXPECT_EQ(game().pointsScored, 0);
  EXPECT_FALSE(GameController::GetGameProgress());
  EXPECT_TRUE(Screen("CanvasPause"));
  Seconds(0.25f);
  EXPECT_FALSE(Screen("CanvasPause"));
  EXPECT_EQ(game().gameState, GameState::Playing);
}

TEST_F(ScreensTest, GameOverShowsItsMessageThenCountsTheScoreUpAndRestartsUnderItsHide) {
  StartGame(GameMode::Classic);
  // Set directly, with no pieces placed, so the count-up has a known target.
  game().pointsScored = 123;
  backend.recordedAudio().Clear();
  game().GameOver(false);
  Seconds(0.25f);
  GameObject* screen = Screen("CanvasGameOver");
  ASSERT_TRUE(screen);
  auto& over = *screen->GetComponent<CanvasGameOver>();
  EXPECT_TRUE(Played("outOfMove"));
  EXPECT_EQ(over.textTitle->text, "Game Over");  // the template's own title
  EXPECT_EQ(over.textMessage->text, "NO MORE MOVES");
  // The message comes first; the card waits, hidden, until it has had its moment.
  EXPECT_TRUE(over.panelMessage->activeSelf());
  EXPECT_FALSE(over.panelMain->activeSelf());
  // With the 0.25 seconds above, this stops 0.05 seconds after the message's time is up. The steps
  // below build on that small lead.
  Seconds(CanvasGameOver::kMessageSeconds - 0.2f);
  EXPECT_FALSE(over.panelMessage->activeSelf());
  EXPECT_TRUE(over.panelMain->activeSelf());
  // Now 0.05 seconds before the card's slide ends, so the sound must not have played yet. The next
  // 0.15 seconds carry the time 0.1 past the end, which ties the clip to the card's arrival.
  Seconds(CanvasGame::kSlideSeconds - 0.1f);
  EXPECT_FALSE(Played("gameOver"));
  Seconds(0.15f);
  EXPECT_TRUE(Played("gameOver"));
  // The margin of 0.1 lets the count finish, so the label shows the exact score and not a value on
  // the way.
  Seconds(CanvasGameOver::kCountUpSeconds + 0.1f);
  EXPECT_EQ(over.textFinalPoints->text, "123");

  Press(*screen, "ButtonRestart");
  EXPECT_EQ(game().gameState, GameState::Playing);
  EXPECT_EQ(game().pointsScored, 0);
  Seconds(0.25f);
  EXPECT_FALSE(Screen("CanvasGameOver"));
}

TEST_F(ScreensTest, PauseShowsTheSoundSwitchAsStoredAndOnePressTurnsTheSourcesBackOn) {
  // Set before the game starts, so the sources are already off when the pause screen reads the
  // switch.
  record().isSoundOff = true;
  StartGame(GameMode::Classic);
  ASSERT_FALSE(AudioManager::AudioSource()->isEnabled());
  game().PauseGame();
  Seconds(0.6f);
  GameObject* screen = Screen("CanvasPause");
  auto& pause = *screen->GetComponent<CanvasPause>();
  EXPECT_EQ(pause.imgButtonToogleSound->sprite, pause.spriteSoundOff);
  // Sound and music are separate switches: music still shows as on although sound is off.
  EXPECT_EQ(pause.imgButtonToogleMusic->sprite, pause.spriteMusicOn);
  Press(*screen, "ButtonSound");
  EXPECT_FALSE(record().isSoundOff);
  EXPECT_EQ(pause.imgButtonToogleSound->sprite, pause.spriteSoundOn);
  // One press must bring back both the general source and the button source, not only change the
  // record and the picture.
  EXPECT_TRUE(AudioManager::AudioSource()->isEnabled());
  EXPECT_TRUE(AudioManager::AudioSourceButton()->isEnabled());
  Press(*screen, "ButtonMusic");
  EXPECT_TRUE(record().isMusicOff);
  EXPECT_EQ(pause.imgButtonToogleMusic->sprite, pause.spriteMusicOff);
  EXPECT_FALSE(AudioManager::AudioSourceMusic()->isEnabled());
}

TEST_F(ScreensTest, ATapOnTheHatOpensItsHelpAndADragOntoItDoesNot) {
  engine.reset();
  StartGame(GameMode::Classic);
  // Registered after StartGame because the engine was reset above and prefabs belong to an engine.
  // An empty object is enough, as the test looks for the screen by name only.
  engine->resources().AddPrefab("Prefab/CanvasMagicHatTutorial", [](Engine& e, GameObject* parent) -> GameObject& {
    return e.CreateObject("CanvasMagicHatTutorial", parent);
  });
  const Vec3 hat = game().hatBounds->gameObject().position();
  // The touch begins on a piece, which makes this a drag even though it ends on the hat.
  Touch(TouchPhase::Began, piece(0).gameObject().position());
  Touch(TouchPhase::Moved, hat);
  Touch(TouchPhase::Ended, hat);
  // Leaves time for a help screen to appear, so that its absence is not just a matter of timing.
  Frames(30);
  EXPECT_FALSE(Screen("CanvasMagicHatTutorial"));
  // Beginning and ending on the hat with no move between makes it a tap.
  Touch(TouchPhase::Began, hat);
  Touch(TouchPhase::Ended, hat);
  EXPECT_TRUE(Screen("CanvasMagicHatTutorial"));
}

}  // namespace gridfall
