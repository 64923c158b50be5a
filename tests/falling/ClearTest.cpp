// Row clearing in the real scene: separate rows, the points table with level-ups, the fastest
// level, the turbo across a level-up, the vanish and the collapse, the sounds.
#include <algorithm>
#include <vector>

#include "platform/SoundSource.h"
#include "platform/TextLabel.h"
#include "tests/falling/TumbleFixture.h"

namespace gridfall {
namespace {

class ClearTest : public TumbleTest {
 protected:
  // An I standing in column 0 from row `top` down, resting on the bottom or a locked cell.
  void DropStandingI(int top) { SetPiece(kI, {{{top, 0}, {top + 1, 0}, {top + 2, 0}, {top + 3, 0}}}); }
  // Rows `first` to `first + count - 1` full but for column 0, and an I to complete them.
  void PrepareClear(int count) {
    for (int row = 21 - count; row < 21; ++row) LockRow(row, {0});
    DropStandingI(21 - 4);
    if (count < 4)
      for (int row = 17; row < 21 - count; ++row) LockRow(row, {0, 9});
  }
  void LockNow() { Seconds(0.45f); }
};

TEST_F(ClearTest, TwoSeparateRowsClearAsADoubleWithThePopupBetweenThem) {
  OpenAndPlay();
  LockRow(15, {0});
  LockRow(18, {0});
  Lock(16, 5, 4);
  Lock(17, 7, 3);
  Lock(19, 0);  // the I rests on it, filling column 0 of rows 15 to 18
  DropStandingI(15);
  LockNow();
  EXPECT_EQ(GameManager::score, 100);
  EXPECT_EQ(game().textClearLine->text, "DOUBLE!");
  EXPECT_EQ(game().clearedRows, (std::vector<int>{15, 18}));
  const GameObject* popup = game().objectPointsAdded.get();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_NEAR(popup->position().y, game().CalculateYTransform(16), 0.05f);
  // Rows 16 and 17 fell by one row, over the cleared row 18; the row below stayed.
  EXPECT_EQ(GameManager::blockSpace[17][5], 1);
  EXPECT_EQ(GameManager::blockSpace[18][7], 1);
  EXPECT_EQ(GameManager::blockSpace[19][0], 1);
  EXPECT_EQ(GameManager::blockSpace[17][0], 1);  // the I's cell of row 16
  EXPECT_EQ(GameManager::blockSpace[18][0], 1);  // and of row 17
  int filled = 0;
  for (const auto& row : GameManager::blockSpace)
    for (int cell : row) filled += cell;
  EXPECT_EQ(filled, 5);
}

TEST_F(ClearTest, PointsCountTheLevelTheClearReaches) {
  struct Case {
    int rowsBefore, rows, points, level;
    float interval;
  };
  const Case cases[] = {
      {0, 1, 40, 0, 0.4f},           {9, 2, 200, 1, 0.375f},        {16, 4, 3600, 2, 0.35f},
      {149, 1, 40 * 16, 15, 0.025f}, {159, 1, 40 * 17, 16, 0.025f},
  };
  for (const Case& c : cases) {
    GameManager::SaveProgress(nullptr);  // each case a fresh game
    OpenAndPlay();
    GameManager::rowsCleared = c.rowsBefore;
    game().level = game().previousLevel = c.rowsBefore / 10;
    PrepareClear(c.rows);
    LockNow();
    EXPECT_EQ(GameManager::score, c.points) << c.rowsBefore << " + " << c.rows;
    EXPECT_EQ(game().level, c.level);
    EXPECT_EQ(game().textLevel->text, std::to_string(c.level));
    EXPECT_FLOAT_EQ(engine->clock().fixedInterval(), c.interval);
  }
}

TEST_F(ClearTest, TurboHeldAcrossALevelUpKeepsTheNewLevelsPace) {
  OpenAndPlay();
  GameManager::rowsCleared = 9;
  PrepareClear(1);
  Press("ButtonTurbo");
  Seconds(0.2f);
  EXPECT_EQ(game().level, 1);
  EXPECT_FLOAT_EQ(engine->clock().fixedInterval(), 0.375f / 4);
  Release("ButtonTurbo");
  EXPECT_FLOAT_EQ(engine->clock().fixedInterval(), 0.375f);
}

TEST_F(ClearTest, CellsVanishLeftToRightAndTheRowsAboveMoveDownLater) {
  OpenAndPlay();
  LockRow(20, {0});
  Lock(19, 5);
  SetPiece(kI, {{{17, 0}, {18, 0}, {19, 0}, {20, 0}}});
  std::vector<ObjectHandle> row;
  for (int column = 1; column < GameManager::nCol; ++column)
    row.push_back(game().blockObjects[20][column]->gameObject().handle());
  const GameObject* above = game().blockObjects[19][5]->gameObject().handle().get();
  const float before = above->position().y;
  while (GameManager::blockSpace[20][4] == 1) Frames(1);  // the lock step
  Seconds(0.1f);
  EXPECT_FALSE(row[0].get() || row[1].get() || row[2].get());  // columns 1 to 3 are gone
  EXPECT_TRUE(row[6].get() && row[7].get() && row[8].get());   // columns 7 to 9 not yet
  Seconds(0.18f);
  EXPECT_FLOAT_EQ(above->position().y, before);  // the collapse waits 0.3 s
  Seconds(0.15f);
  EXPECT_NEAR(above->position().y, game().CalculateYTransform(20), 1e-4f);
}

// Each cleared cell gets one burst where it stood, made only shortly before its particles leave:
// the lock frame makes the first columns' alone, and every cell has had its burst once the row is gone.
TEST_F(ClearTest, EachClearedCellBurstsOnceWhereItStoodAsItsTurnComes) {
  OpenAndPlay();
  LockRow(20, {0});
  SetPiece(kI, {{{17, 0}, {18, 0}, {19, 0}, {20, 0}}});
  std::vector<const GameObject*> seen;
  std::vector<float> columns;  // the x of each burst when first seen
  const auto lookForBursts = [&] {
    for (const GameObject* object : engine->objects().objectsInCreationOrder())
      if (object->name() == "ParticleExplosion" && !object->destroyed() &&
          std::find(seen.begin(), seen.end(), object) == seen.end()) {
        seen.push_back(object);
        columns.push_back(object->position().x);
      }
  };
  while (GameManager::blockSpace[20][4] == 1) Frames(1);  // the lock step
  lookForBursts();
  EXPECT_GE(seen.size(), 1u);
  EXPECT_LE(seen.size(), 2u);  // columns 0 and 1 at most
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    lookForBursts();
  }
  ASSERT_EQ(seen.size(), 10u);  // row 20 alone is full
  for (int column = 0; column < GameManager::nCol; ++column)
    EXPECT_NEAR(columns[column], Centre(20, column).x, 1e-4f) << column;  // left to right, one each
}

TEST_F(ClearTest, WithSoundsOffNoClearSoundPlaysButTheMessageAndPopupShow) {
  OpenAndPlay();
  GameData::getSharedGamedata().isSoundOff = true;
  const auto& played = backend.recordedAudio().played();
  const std::size_t before = played.size();
  PrepareClear(1);
  LockNow();
  for (std::size_t i = before; i < played.size(); ++i)
    EXPECT_EQ(played[i].clipName.find("collapse"), std::string::npos);
  EXPECT_EQ(game().textClearLine->text, "SINGLE!");
  EXPECT_TRUE(game().objectPointsAdded->activeSelf());
  GameData::getSharedGamedata().isSoundOff = false;
  PrepareClear(1);
  LockNow();
  int collapses = 0;
  for (const auto& p : played) collapses += p.clipName.find("collapse") != std::string::npos;
  EXPECT_EQ(collapses, 2);  // one of each layer
}

}  // namespace
}  // namespace gridfall
