// An ended game never comes back: not after a bomb goes off, not from a save with no move left, and
// a hint that found nothing does not outlive a restart to shrink a piece out of sight.
#include "records/SaveLoad.h"
#include "records/SaveLoadProgress.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

class EndedGameTest : public GridTest {
 protected:
  // A Bomb game whose bomb on [5, 5] goes off at the next placement, with 300 points scored.
  void StartOneMoveFromTheExplosion() {
    auto saved = std::make_shared<GameProgressGrid>();
    saved->matrix[5][5] = TileData{3, 1};
    saved->blockList = {{Shape(0), 0}, {Shape(0), 0}, {Shape(0), 0}};
    saved->pointsScored = 300;
    ProgressData::getSharedProgressData().progressBomb = saved;
    StartGame(GameMode::Bomb);
    Place(0, 0, 0);
    ASSERT_EQ(game().gameState, GameState::GameOver);
  }
  // Every cell but [0, 0] and [5, 0] filled.
  void FillAllButTwoApart() {
    for (int c = 0; c < 10; ++c)
      for (int r = 0; r < 10; ++r)
        if (!(r == 0 && (c == 0 || c == 5))) Fill(c, r);
  }
};

TEST_F(EndedGameTest, ExplodingBombLeavesNoSavedGameForAnyWayOut) {
  enum class Way { Kill, Quit, Background, Reload };
  for (Way way : {Way::Kill, Way::Quit, Way::Background, Way::Reload}) {
    SCOPED_TRACE(static_cast<int>(way));
    StartOneMoveFromTheExplosion();
    // The file is already without the game: a kill at any moment from here cannot resume it.
    EXPECT_FALSE(GameController::GetGameProgress());
    EXPECT_FALSE(SaveLoadProgress::LoadGame().progressBomb);
    const int points = game().pointsScored;
    Seconds(0.5f);  // mid-explosion
    switch (way) {
      case Way::Kill:
        break;
      case Way::Quit:
        engine->Quit();
        engine->RunFrame();
        break;
      case Way::Background:
        backend.QueueAppEvent(AppEvent::Background);
        engine->RunFrame();
        break;
      case Way::Reload:
        ReloadScene();
        break;
    }
    if (way == Way::Quit || way == Way::Background) {  // the player record keeps the score as a best
      EXPECT_EQ(SaveLoad::LoadGame().bestScoredBomb, points);
    }
    ProgressData::ResetSharedForTests();  // the next launch reads the file
    StartGame(GameMode::Bomb);
    EXPECT_EQ(game().gameState, GameState::Playing);
    EXPECT_EQ(game().pointsScored, 0);
    EXPECT_EQ(FilledCount(), 0);
  }
}

TEST_F(EndedGameTest, ResumedGameWithNoMoveLeftEndsOnceTheTrayIsDealt) {
  auto saved = std::make_shared<GameProgressGrid>();
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r)
      if ((c + r) % 2 == 0) saved->matrix[c][r] = TileData{1, 0};
  saved->blockList = {{Shape(7), 0}, {Shape(7), 0}};
  saved->pointsScored = 40;
  ProgressData::getSharedProgressData().progressClassic = saved;
  StartGame(GameMode::Classic);
  EXPECT_EQ(game().gameState, GameState::GameOver);
  EXPECT_TRUE(game().canvasGameOver);
  EXPECT_FALSE(SaveLoadProgress::LoadGame().progressClassic);
  EXPECT_EQ(record().bestScored, 40);
}

TEST_F(EndedGameTest, HintThatFoundNothingDoesNotOutliveARestart) {
  StartGame();
  SetTray({Shape(7), Shape(7), Shape(7)});
  FillAllButTwoApart();  // no square fits, and no touch has run the game-over test yet
  Seconds(GameController::kHintDelay + 0.5f);
  ASSERT_TRUE(game().isShowHint);
  ASSERT_FALSE(game().blockHint);

  game().RestartGame();
  EXPECT_FALSE(game().isShowHint);
  EXPECT_FLOAT_EQ(game().hintTime, 0);
  SetTray({Shape(0), Shape(0), Shape(0)});
  const Vec3 trayScale = piece(0).gameObject().localScale();
  // The first pick-up finds the hint piece; the second must not shrink it.
  Place(1, 0, 0);
  ASSERT_TRUE(game().blockHint);
  Place(1, 2, 0);
  Frames(40);
  ExpectNear(piece(0).gameObject().localScale(), trayScale);
}

TEST_F(EndedGameTest, StoppedHintNeverLeavesAPieceOutOfSight) {
  StartGame();
  Block& held = piece(0);
  const Vec3 trayScale = held.gameObject().localScale();
  held.RunHintAnimation(trayScale);
  Frames(20);
  held.StopRunHintAnimation({0, 0, 0});
  ExpectNear(held.gameObject().localScale(), trayScale);
}

}  // namespace gridfall
