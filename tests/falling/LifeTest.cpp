// The life of a falling-block game in the real scene: the countdown, pause during it, the saves,
// game over with its fill and best score, the spawn onto locked cells, restart and resume.
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "records/SaveLoadProgress.h"
#include "tests/falling/TumbleFixture.h"

namespace gridfall {
namespace {

class LifeTest : public TumbleTest {
 protected:
  std::shared_ptr<GameProgressTumble>& Saved() { return ProgressData::getSharedProgressData().progressTumble; }
  // The saved games as a fresh process reads them from the file.
  std::shared_ptr<GameProgressTumble> SavedOnDisk() { return SaveLoadProgress::LoadGame().progressTumble; }
  // A piece resting on the top row over a full column, so its lock ends the game.
  void LockInTopRow() {
    for (int row = 2; row < GameManager::nRow; ++row) Lock(row, 4);
    SetPiece(kT, {{{0, 3}, {0, 4}, {0, 5}, {1, 4}}});
  }
  std::string Message() {
    for (const auto* object : engine->objects().objectsInCreationOrder())
      if (object->name() == "TextCountDown" && !object->destroyed()) return object->GetComponent<TextLabel>()->text;
    return "";
  }
};

TEST_F(LifeTest, TheCountdownShowsOneTwoThreeThenThePieceFalls) {
  Open();
  const int row = Cells()[0].row;
  EXPECT_TRUE(GameManager::isPaused);
  EXPECT_EQ(Message(), "1");
  Seconds(1.3f);
  EXPECT_EQ(Message(), "2");
  Seconds(1.3f);
  EXPECT_EQ(Message(), "3");
  Seconds(1.25f);
  EXPECT_TRUE(GameManager::isPaused);
  EXPECT_EQ(Cells()[0].row, row);
  Seconds(0.1f);
  EXPECT_FALSE(GameManager::isPaused);
  EXPECT_EQ(Message(), "");
  Seconds(0.4f);  // the first drop comes at most one fall interval later
  EXPECT_EQ(Cells()[0].row, row + 1);
}

TEST_F(LifeTest, PausedDuringTheCountdownPlayWaitsForThePauseScreenToClose) {
  Open();
  Seconds(1.0f);
  game().PauseGame();
  Seconds(4.0f);  // the countdown is over behind the open screen
  EXPECT_TRUE(GameManager::isPaused);
  const int row = Cells()[0].row;
  Seconds(1.0f);
  EXPECT_EQ(Cells()[0].row, row);
  game().ResumeFromPause();
  EXPECT_FALSE(GameManager::isPaused);

  // Resumed before the countdown ends, play still waits for the countdown.
  GameManager::SaveProgress(nullptr);
  Open();
  game().PauseGame();
  Seconds(0.5f);
  game().ResumeFromPause();
  EXPECT_TRUE(GameManager::isPaused);
  Seconds(3.5f);
  EXPECT_FALSE(GameManager::isPaused);
}

TEST_F(LifeTest, ThePauseScreenDrawsOverThePieceAndTheWell) {
  OpenAndPlay();
  const auto* cell = game().currentBlock.get()->GetChild(0)->GetComponent<SpriteRenderer>();
  ASSERT_NE(cell, nullptr);
  game().PauseGame();
  Seconds(1.0f);
  const DrawList list = engine->CollectDrawList();
  int lastCell = -1, title = -1;
  for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
    if (list.items[i].sprite == cell->sprite.get()) lastCell = i;
    if (list.items[i].text == "Paused") title = i;
  }
  ASSERT_GE(lastCell, 0);
  EXPECT_GT(title, lastCell);
}

TEST_F(LifeTest, EveryNewPieceIsSavedAndTheBackgroundSaveKeepsThePiecesCell) {
  OpenAndPlay();
  EXPECT_EQ(Saved(), nullptr);
  game().ButtonLeftDown();
  game().ButtonLeftUp();
  backend.QueueAppEvent(AppEvent::Background);
  Frames(1);
  ASSERT_NE(SavedOnDisk(), nullptr);
  EXPECT_EQ(SavedOnDisk()->currentGridX, 4);
  EXPECT_EQ(SavedOnDisk()->currentGridY, game().CalculateYIndex(game().currentBlock->position().y));

  Press("ButtonTurbo");
  const ObjectHandle first = game().currentBlock;
  for (int frame = 0; frame < 2000 && game().currentBlock == first; ++frame) Frames(1);
  const std::shared_ptr<GameProgressTumble> saved = SavedOnDisk();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->currentGridX, 5);
  EXPECT_EQ(saved->currentGridY, 0);
  int filled = 0;
  for (const auto& row : saved->matrix)
    for (const auto& cell : row) filled += cell.has_value();
  EXPECT_EQ(filled, 4);
}

TEST_F(LifeTest, TheGameOverRemovesTheSaveKeepsAHigherBestAndShowsItsScreenLater) {
  GameData::getSharedGamedata().bestScoredTumble = 50;
  OpenAndPlay();
  GameManager::score = 80;
  LockInTopRow();
  while (!game().gameOver) Frames(1);
  EXPECT_EQ(Saved(), nullptr);
  EXPECT_EQ(SavedOnDisk(), nullptr);
  EXPECT_EQ(GameData::getSharedGamedata().bestScoredTumble, 80);
  EXPECT_EQ(Played("outOfMove"), 1);
  Seconds(3.5f);
  EXPECT_EQ(engine->Find("CanvasGameOverTumble"), nullptr);
  Seconds(0.1f);
  ASSERT_NE(engine->Find("CanvasGameOverTumble"), nullptr);
  backend.QueueAppEvent(AppEvent::Background);  // the ended game stays unsaved
  Frames(1);
  EXPECT_EQ(SavedOnDisk(), nullptr);

  // A lower final score leaves the best as it was.
  Open();
  Seconds(3.95f);
  GameManager::score = 30;
  LockInTopRow();
  while (!game().gameOver) Frames(1);
  EXPECT_EQ(GameData::getSharedGamedata().bestScoredTumble, 80);
}

// The fill's copies come one every 15 ms from the bottom row, each made when its fade begins: the
// frame that ends the game makes only the first, and the well is full well before the screen.
TEST_F(LifeTest, TheGameOverFillMakesEachCopyWhenItsFadeBeginsAndFillsTheWell) {
  OpenAndPlay();
  LockInTopRow();
  while (!game().gameOver) Frames(1);
  const auto copies = [this] {
    int made = 0, shown = 0;
    for (const GameObject* cell : game().background->children())
      if (const auto* face = cell->GetComponent<SpriteRenderer>(); face && face->sortingOrder == 99) {
        ++made;
        shown += face->color.a > 0;
      }
    return std::pair{made, shown};
  };
  EXPECT_LE(copies().first, 2);
  Seconds(1.0f);  // 66 or 67 steps of 15 ms at 60 frames a second
  EXPECT_GE(copies().first, 66);
  EXPECT_LE(copies().first, 68);
  EXPECT_GE(copies().second, copies().first - 2);  // a copy made this frame may not have faded in yet
  Seconds(2.5f);
  EXPECT_EQ(copies(), std::pair(210, 210));
}

TEST_F(LifeTest, ANewPieceThatWouldSpawnOnLockedCellsEndsTheGame) {
  OpenAndPlay();
  for (int column = 3; column <= 6; ++column) Lock(1, column);
  SetPiece(kO, {{{19, 0}, {19, 1}, {20, 0}, {20, 1}}});
  while (!game().gameOver) Frames(1);
  EXPECT_EQ(SavedOnDisk(), nullptr);
}

TEST_F(LifeTest, RestartFromTheScreenClearsTheSaveAndReloadsTheScene) {
  OpenAndPlay();
  backend.QueueAppEvent(AppEvent::Background);
  Frames(1);
  ASSERT_NE(SavedOnDisk(), nullptr);
  const GameManager* before = &game();
  ScreenGame::Current()->RestartFromScreen();
  Frames(2);
  EXPECT_EQ(SavedOnDisk(), nullptr);
  EXPECT_NE(GameManager::sharedInstance, nullptr);
  EXPECT_NE(GameManager::sharedInstance, before);
  EXPECT_TRUE(GameManager::isPaused);  // counting down again
}

TEST_F(LifeTest, AResumedPieceComesBackInItsTemplatesTurnWhereItFits) {
  // Saved after a turn: an upright I on column 9, four rows over a stack whose row 10 is taken
  // at columns 6 and 7. Lying again it would reach column 10, and one row lower cells.
  auto saved = std::make_shared<GameProgressTumble>();
  saved->currentBlockID = kI;
  saved->nextBlockID = kO;
  saved->currentGridX = 9;
  saved->currentGridY = 10;
  saved->rowsCleared = 34;
  saved->pointsScored = 1234;
  saved->matrix[10][6] = TileData{3, 0};
  saved->matrix[10][7] = TileData{3, 0};
  saved->matrix[20][0] = TileData{5, 0};
  GameManager::SaveProgress(saved);
  ProgressData::ResetSharedForTests();
  Open();
  EXPECT_EQ(GameManager::score, 1234);
  EXPECT_EQ(game().level, 3);
  EXPECT_FLOAT_EQ(engine->clock().fixedInterval(), 0.325f);
  EXPECT_EQ(GameManager::blockSpace[10][6], 1);
  EXPECT_EQ(game().blockObjects[20][0]->shapeColor, 5);
  // Columns 7 to 10 on row 10 do not fit; the nearest place on that row is columns 2 to 5.
  EXPECT_EQ(Cells(), (WellRules::Piece{{{10, 2}, {10, 3}, {10, 4}, {10, 5}}}));
  EXPECT_FALSE(game().gameOver);
}

}  // namespace
}  // namespace gridfall
