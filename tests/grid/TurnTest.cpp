// The turn flow of the grid game: layout, score and hat awards, game over, restart, save and resume.
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/screens/CanvasGameOver.h"
#include "records/SaveLoad.h"
#include "records/SaveLoadProgress.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

namespace {

std::vector<std::string> BoardColours(const Board& board) {
  std::vector<std::string> rows(10, std::string(10, '.'));
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r)
      if (const Tile* tile = board.matrixFill[c][r].get()) rows[r][c] = static_cast<char>('0' + tile->shapeName);
  return rows;
}

std::vector<BlockData> TrayRecords(const BlockList& tray) {
  std::vector<BlockData> pieces;
  for (const auto& piece : tray.listBlocks) pieces.push_back({piece->renderMatrix, piece->shapeName});
  return pieces;
}

}  // namespace

TEST_F(GridTest, PortraitScreenLaysTheBoardOutBetweenTrayAndTopPanel) {
  StartGame();
  EXPECT_FLOAT_EQ(game().bannerHeight, 1.5f);
  EXPECT_FLOAT_EQ(tray().gameObject().position().y, -2.75f);
  EXPECT_FLOAT_EQ(board().gameObject().position().y, 0.5f);
  EXPECT_FLOAT_EQ(game().canvasMain->offsetMax.y, 500);
  // The board is 0.8 of the granted 5 units, so its ten cells fit within 4 units.
  const float pitch = Board::tileWidth + Board::padding;
  EXPECT_NEAR(10 * pitch - Board::padding, 4 * 992.0f / 1040, 1e-4f);
  EXPECT_NEAR(CellCentre(0, 0).y + CellCentre(0, 9).y, 2 * 0.5f, 1e-4f);
  // Pieces rest in the tray six cells high.
  EXPECT_NEAR(tray().scale, 1.5f / (6 * Board::tileHeight), 1e-5f);
}

TEST_F(GridTest, EarnedHatLandsOnTheHatOnePointSixSecondsAfterThePlacement) {
  StartGame();
  SetTray({Shape(0), Shape(0), Shape(0)});
  game().pointsScored = 999;
  Place(0, 0, 0);
  EXPECT_EQ(game().currentNumHatAdded, 1);
  EXPECT_EQ(record().numMagicHat, 3);
  Seconds(1.55f);
  EXPECT_EQ(record().numMagicHat, 3);
  Frames(4);
  EXPECT_EQ(record().numMagicHat, 4);
  EXPECT_EQ(game().textNumMagicHat->text, "4");
  EXPECT_GT(game().textNumMagicHat->gameObject().localScale().x, 1.2f);  // the count pops
  EXPECT_FALSE(game().panelNumHatAdd->activeSelf());
}

TEST_F(GridTest, ResumedGameEarnsTheHatOfItsCurrentThousandOnce) {
  auto saved = std::make_shared<GameProgressGrid>();
  saved->pointsScored = 2500;
  saved->blockList = {{Shape(0), 2}, {Shape(0), 2}, {Shape(1), 4}};
  ProgressData::getSharedProgressData().progressClassic = saved;
  StartGame();
  EXPECT_EQ(game().textPointsScored->text, "2500");
  Place(0, 0, 0);
  EXPECT_EQ(game().currentNumHatAdded, 2);
  EXPECT_TRUE(game().panelNumHatAdd->activeSelf());
  Seconds(2);
  Place(0, 5, 5);
  EXPECT_EQ(game().pointsScored, 2502);
  EXPECT_FALSE(game().panelNumHatAdd->activeSelf());
}

TEST_F(GridTest, GameOverKeepsTheBestScoreUnlessBeatenAndDiscardsTheSave) {
  StartGame(GameMode::Bomb);
  struct Case {
    int best, points, bestAfter;
  } cases[] = {{50, 50, 50}, {50, 40, 50}, {50, 60, 60}};
  for (const Case& c : cases) {
    record().bestScoredBomb = c.best;
    game().pointsScored = c.points;
    Place(0, 0, 0);  // leaves a saved game
    game().pointsScored = c.points;
    ASSERT_TRUE(GameController::GetGameProgress());
    game().GameOver(false);
    EXPECT_EQ(record().bestScoredBomb, c.bestAfter);
    EXPECT_EQ(game().gameState, GameState::GameOver);
    EXPECT_FALSE(GameController::GetGameProgress());
    ASSERT_TRUE(game().canvasGameOver);
    // Nothing fitting is not a bomb.
    EXPECT_FALSE(game().canvasGameOver->GetComponent<CanvasGameOver>()->isBombExplode);
    engine->Destroy(*game().canvasGameOver);
    game().RestartGame();
    Frames(40);  // the fresh tray slides in
  }
  // The record file is written only when the app is paused or quits.
  EXPECT_FALSE(PersistentFiles::Exists(PersistentFiles::PathOf(SaveLoad::fileName)));
}

TEST_F(GridTest, TouchThatLeavesNothingFittingEndsTheGame) {
  StartGame();
  SetTray({Shape(0), Shape(7), Shape(7)});
  // Two free cells apart: the single cell takes one, and no square fits anywhere.
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r)
      if (!(r == 0 && (c == 0 || c == 5))) Fill(c, r);
  Place(0, 0, 0);
  EXPECT_EQ(game().gameState, GameState::GameOver);
  Frames(2);
  ASSERT_TRUE(game().canvasGameOver);
  EXPECT_EQ(game().canvasGameOver->FindChild("Card")->FindChild("Title")->GetComponent<TextLabel>()->text, "Game Over");
}

TEST_F(GridTest, RestartDiscardsTheSavedGameAndDealsAFreshTray) {
  StartGame();
  Place(0, 0, 0);
  ASSERT_TRUE(GameController::GetGameProgress());
  game().RestartGame();
  EXPECT_FALSE(GameController::GetGameProgress());
  EXPECT_FALSE(SaveLoadProgress::LoadGame().progressClassic);
  EXPECT_EQ(game().pointsScored, 0);
  EXPECT_EQ(game().textPointsScored->text, "0");
  EXPECT_EQ(FilledCount(), 0);
  EXPECT_EQ(tray().listBlocks.size(), 3u);
  EXPECT_EQ(game().gameState, GameState::Playing);
}

TEST_F(GridTest, ResumesBoardTrayAndScoreInAFreshScene) {
  StartGame();
  SetTray({Shape(8), Shape(2), Turned(5, 3)});
  Place(0, 0, 0);
  Place(0, 3, 2);  // the tray keeps its slots until it is empty
  const auto board1 = BoardColours(board());
  const auto tray1 = TrayRecords(tray());
  const int points = game().pointsScored;
  ASSERT_GT(points, 0);

  ProgressData::ResetSharedForTests();  // read back from the file
  ReloadScene();
  EXPECT_EQ(BoardColours(board()), board1);
  EXPECT_EQ(TrayRecords(tray()), tray1);
  EXPECT_EQ(game().pointsScored, points);
  EXPECT_EQ(game().textPointsScored->text, std::to_string(points));
}

}  // namespace gridfall
