// Bomb mode: arming on every fifth placement, the countdown and its warning, defusal by a cleared
// line, the explosion that ends the game, and bombs and counter across a resume.
#include "grid/Bomb.h"
#include "platform/TextLabel.h"
#include "presentation/screens/CanvasGameOver.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

class BombTest : public GridTest {
 protected:
  // One placement of a single cell on [column, row].
  void PlaceSingle(int column, int row) {
    SetTray({Shape(0)});
    Place(0, column, row);
  }
  // Placement n (from 1) goes where no line can fill up: rows 0 and 2 get seven cells each at most.
  void PlaceNumber(int n) { PlaceSingle((n - 1) % 7, ((n - 1) / 7) * 2); }

  std::vector<Tile*> Bombs() {
    std::vector<Tile*> bombs;
    for (const auto& column : board().matrixFill)
      for (const auto& cell : column)
        if (cell && cell->isHaveBomb) bombs.push_back(cell.get());
    return bombs;
  }
  static std::string CountShown(const Tile& tile) { return tile.bomb()->GetComponent<Bomb>()->textBombCount->text; }
  static bool WarningShown(const Tile& tile) { return tile.bomb()->FindChild("BombWarning")->activeSelf(); }

  // A saved Bomb game of single cells with these cells on the board.
  static void SaveBombGame(std::vector<std::pair<CellIndex, TileData>> cells, int bombGenerateCount) {
    auto saved = std::make_shared<GameProgressGrid>();
    for (const auto& [at, data] : cells) saved->matrix[at.column][at.row] = data;
    saved->blockList = {{Shape(0), 0}, {Shape(0), 0}, {Shape(0), 0}};
    saved->bombGenerateCount = bombGenerateCount;
    ProgressData::getSharedProgressData().progressBomb = saved;
  }
};

TEST_F(BombTest, BombArmedAtTheFifthPlacementWarnsAtThreeAndExplodesAtZero) {
  StartGame(GameMode::Bomb);
  for (int n = 1; n <= 4; ++n) PlaceNumber(n);
  EXPECT_TRUE(Bombs().empty());
  backend.recordedAudio().Clear();
  PlaceNumber(5);
  ASSERT_EQ(Bombs().size(), 1u);
  Tile& bomb = *Bombs().front();
  EXPECT_EQ(bomb.bombCount, 9);
  EXPECT_EQ(CountShown(bomb), "9");
  EXPECT_FALSE(WarningShown(bomb));
  bool opened = false;
  for (const auto& played : backend.recordedAudio().played()) opened = opened || played.clipName == "bombOpen";
  EXPECT_TRUE(opened);

  for (int n = 6; n <= 11; ++n) PlaceNumber(n);
  EXPECT_EQ(CountShown(bomb), "3");
  EXPECT_TRUE(WarningShown(bomb));
  EXPECT_EQ(Bombs().size(), 2u);  // the second one came with placement 10

  PlaceNumber(12);
  PlaceNumber(13);
  EXPECT_EQ(game().gameState, GameState::Playing);
  PlaceNumber(14);
  EXPECT_EQ(bomb.bombCount, 0);
  EXPECT_EQ(game().gameState, GameState::GameOver);  // input stops at once
  EXPECT_FALSE(game().canvasGameOver);
  backend.recordedAudio().Clear();

  // The explosion plays, the board shakes for 1.5 s, then the game-over screen says why.
  Seconds(2.3f);
  ASSERT_TRUE(game().canvasGameOver);
  EXPECT_TRUE(game().canvasGameOver->GetComponent<CanvasGameOver>()->isBombExplode);
  const auto& over = *game().canvasGameOver->GetComponent<CanvasGameOver>();
  EXPECT_EQ(over.textTitle->text, "BOMB EXPLODED");
  EXPECT_EQ(over.textMessage->text, "BOMB EXPLODED");
  EXPECT_EQ(backend.recordedAudio().played().at(0).clipName, "bombExploded");
  EXPECT_FALSE(GameController::GetGameProgress());
}

TEST_F(BombTest, RestartDuringTheShakeIsNotEndedByTheOldBomb) {
  SaveBombGame({{{5, 5}, {3, 1}}}, 0);
  StartGame(GameMode::Bomb);
  PlaceSingle(0, 0);
  ASSERT_EQ(game().gameState, GameState::GameOver);
  Seconds(1.0f);  // the explosion has played; the shake is under way
  game().RestartGame();
  Seconds(2.0f);
  EXPECT_EQ(game().gameState, GameState::Playing);
  EXPECT_FALSE(game().canvasGameOver);
}

TEST_F(BombTest, NewBombGoesOnlyOnACellThatHasNone) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // Forty armed cells in no full line, one cell without a bomb, and the fifth placement due.
    std::vector<std::pair<CellIndex, TileData>> cells = {{{5, 7}, {2, 0}}};
    for (int c = 1; c < 9; ++c)
      for (int r = 1; r < 6; ++r) cells.push_back({{c, r}, {1, 9}});
    SaveBombGame(cells, 4);
    StartGame(GameMode::Bomb);
    Random::Shared().Seed(seed);
    PlaceSingle(0, 0);
    const std::vector<Tile*> bombs = Bombs();
    ASSERT_EQ(bombs.size(), 41u);
    int fresh = 0;
    for (const Tile* bomb : bombs) fresh += bomb->bombCount == 9;
    EXPECT_EQ(fresh, 1);  // every old bomb counted down to 8; none was armed again
    const bool onFreeCell = board().matrixFill[5][7]->isHaveBomb || board().matrixFill[0][0]->isHaveBomb;
    EXPECT_TRUE(onFreeCell);
  }
}

TEST_F(BombTest, BombOnAClearedLineIsDefusedAndPaysTenPerCount) {
  StartGame(GameMode::Bomb);
  struct Case {
    const char* name;
    ShapeMatrixPtr shape;
    std::vector<CellIndex> filled;
    CellIndex bombAt;
    int points;
  };
  std::vector<CellIndex> row, crossing;
  for (int c = 1; c < 10; ++c) row.push_back({c, 0});
  for (int i = 1; i < 10; ++i) {
    crossing.push_back({1, i});
    if (i > 1) crossing.push_back({i, 1});
  }
  const Case cases[] = {
      {"on a cleared row", Shape(0), row, {3, 0}, 1 + 10 + 40},
      {"where a cleared row and column cross", Shape(5), crossing, {1, 1}, 3 + 30 + 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game().RestartGame();
    for (CellIndex at : c.filled) Fill(at.column, at.row);
    board().matrixFill[c.bombAt.column][c.bombAt.row]->SetHaveBomb(4, false);
    Tile* bomb = board().matrixFill[c.bombAt.column][c.bombAt.row].get();
    SetTray({c.shape});
    Place(0, 0, 0);
    EXPECT_EQ(game().pointsScored, c.points);
    EXPECT_EQ(bomb->bombCount, 4);  // cleared before the countdown: it never counted down
    EXPECT_FALSE(board().matrixFill[c.bombAt.column][c.bombAt.row]);
    Seconds(1);
  }
}

TEST_F(BombTest, ResumedCounterOfFourArmsOnACellThatSurvivesTheClear) {
  std::vector<std::pair<CellIndex, TileData>> cells = {{{5, 5}, {2, 0}}};
  for (int c = 1; c < 10; ++c) cells.push_back({{c, 0}, {1, 0}});
  SaveBombGame(cells, 4);
  StartGame(GameMode::Bomb);
  EXPECT_EQ(board().bombGenerateCount, 4);
  Place(0, 0, 0);  // completes row 0, which leaves only [5, 5]
  EXPECT_EQ(board().bombGenerateCount, 0);
  ASSERT_EQ(Bombs().size(), 1u);
  EXPECT_EQ(Bombs().front(), board().matrixFill[5][5].get());
}

TEST_F(BombTest, RestoredBombsComeBackOnlyInBombMode) {
  for (GameMode mode : {GameMode::Bomb, GameMode::Classic, GameMode::Hard}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SaveBombGame({{{5, 5}, {3, 2}}, {{7, 7}, {1, 0}}}, 0);
    ProgressData::getSharedProgressData().progressClassic = ProgressData::getSharedProgressData().progressBomb;
    ProgressData::getSharedProgressData().progressHard = ProgressData::getSharedProgressData().progressBomb;
    StartGame(mode);
    if (mode != GameMode::Bomb) {
      EXPECT_TRUE(Bombs().empty());
      EXPECT_TRUE(board().matrixFill[5][5]);
      continue;
    }
    // A count of 2 warns at once, faces the player at once, and goes off at the second placement.
    ASSERT_EQ(Bombs().size(), 1u);
    Tile& bomb = *Bombs().front();
    EXPECT_TRUE(WarningShown(bomb));
    EXPECT_FLOAT_EQ(bomb.bomb()->localEulerAngles().y, 0);
    EXPECT_FALSE(board().matrixFill[7][7]->isHaveBomb);
    Place(0, 0, 0);
    EXPECT_EQ(CountShown(bomb), "1");
    Place(0, 2, 0);
    EXPECT_EQ(game().gameState, GameState::GameOver);
  }
}

TEST_F(BombTest, ClassicAndHardNeverArmABomb) {
  for (GameMode mode : {GameMode::Classic, GameMode::Hard}) {
    SCOPED_TRACE(static_cast<int>(mode));
    StartGame(mode);
    for (int n = 1; n <= 6; ++n) PlaceNumber(n);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_EQ(board().bombGenerateCount, 0);
  }
}

}  // namespace gridfall
