// The player's hand: the hint after ten idle seconds, cancelled touches, a second finger, drops that
// do not fit, the magic hat, and the return from the background in the middle of a drag.
#include "platform/BoxArea.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

namespace {

int HighlightedCells(const Board& board) {
  int count = 0;
  for (const auto& column : board.matrix)
    for (const ObjectHandle& cell : column) count += cell->GetComponent<SpriteRenderer>()->color.a < 1 ? 1 : 0;
  return count;
}

}  // namespace

class HandTest : public GridTest {
 protected:
  void SetUp() override {
    StartGame();
    SetTray({Shape(7), Shape(1), Shape(0)});
  }
  Vec3 HatCentre() {
    const Rect area = game().hatBounds->WorldRect();
    return {area.center().x, area.center().y, 0};
  }
  // The finger that puts the picked-up piece's centre on `point`.
  Vec3 FingerOver(Vec3 point) { return point - game().deltaVector + game().offset; }
  Vec3 SlotPosition(int slot) { return piece(slot).posInBlockList; }
};

TEST_F(HandTest, HintShowsTheFirstFittingPieceAfterTenIdleSeconds) {
  // The square cannot go anywhere: only single columns are free.
  for (int c = 0; c < 10; c += 2)
    for (int r = 0; r < 10; ++r) Fill(c, r);
  game().hintTime = 0;
  Seconds(9.9f);
  EXPECT_FALSE(game().isShowHint);
  Seconds(0.2f);
  ASSERT_TRUE(game().isShowHint);
  EXPECT_EQ(game().blockHint.get(), &piece(1));
  const Vec3 restingScale = piece(1).gameObject().localScale();
  Seconds(0.4f);
  EXPECT_GT(piece(1).gameObject().localScale().x, restingScale.x * 1.2f);

  // Picking any piece up ends the hint and restarts the timer.
  Touch(TouchPhase::Began, piece(2).gameObject().position());
  EXPECT_FALSE(game().isShowHint);
  EXPECT_EQ(piece(1).gameObject().localScale(), restingScale);
  EXPECT_EQ(game().hintTime, 0);
}

TEST_F(HandTest, DropWhereThePieceDoesNotFitSendsItBackWithoutHighlight) {
  Block& square = piece(0);
  Touch(TouchPhase::Began, square.gameObject().position());
  Touch(TouchPhase::Moved, FingerFor(square, 0, 0));
  EXPECT_EQ(HighlightedCells(board()), 9);
  const Vec3 offBoard = FingerFor(square, 8, 8);  // runs over the right and bottom edges
  Touch(TouchPhase::Moved, offBoard);
  EXPECT_EQ(HighlightedCells(board()), 0);
  backend.recordedAudio().Clear();
  Touch(TouchPhase::Ended, offBoard);
  EXPECT_EQ(backend.recordedAudio().played().at(0).clipName, "returned");
  EXPECT_EQ(square.gameObject().localScale(), Vec3::One() * tray().scale);
  Seconds(0.5f);
  ExpectNear(square.gameObject().position(), SlotPosition(0));
  EXPECT_EQ(game().gameObjectToDrag, ObjectHandle());
}

TEST_F(HandTest, CancelledTouchLeavesThePieceInTheHandForTheNextTouch) {
  Block& bar = piece(1);
  Touch(TouchPhase::Began, bar.gameObject().position());
  Touch(TouchPhase::Moved, FingerFor(bar, 2, 2));
  const Vec3 held = bar.gameObject().position();
  Touch(TouchPhase::Cancelled, FingerFor(bar, 2, 2));
  EXPECT_EQ(bar.gameObject().position(), held);
  EXPECT_TRUE(game().draggingMode);

  // A new touch that starts on no piece moves and drops the remembered one.
  Touch(TouchPhase::Began, CellCentre(9, 9));
  Touch(TouchPhase::Moved, FingerFor(bar, 6, 3));
  Touch(TouchPhase::Ended, FingerFor(bar, 6, 3));
  EXPECT_TRUE(board().matrixFill[6][3]);
  EXPECT_TRUE(board().matrixFill[6][4]);
  EXPECT_EQ(game().pointsScored, 2);
}

TEST_F(HandTest, SecondFingerFreezesTheHandButNotTheHintTimer) {
  Block& bar = piece(1);
  Touch(TouchPhase::Began, bar.gameObject().position());
  Frames(30);
  const Vec3 held = bar.gameObject().position();
  Touch(TouchPhase::Began, CellCentre(9, 9), 1);
  Touch(TouchPhase::Moved, FingerFor(bar, 2, 2));
  Touch(TouchPhase::Ended, FingerFor(bar, 2, 2));
  EXPECT_EQ(bar.gameObject().position(), held);
  EXPECT_EQ(FilledCount(), 0);
  // The last finger up ends the touch: over the tray the piece does not fit and goes back.
  Touch(TouchPhase::Ended, CellCentre(9, 9), 1);
  EXPECT_FALSE(game().draggingMode);

  // One finger again: the first one drops the piece.
  Touch(TouchPhase::Began, bar.gameObject().position());
  Touch(TouchPhase::Moved, FingerFor(bar, 2, 2));
  Touch(TouchPhase::Ended, FingerFor(bar, 2, 2));
  EXPECT_EQ(FilledCount(), 2);

  // Two fingers hold no touch handling back from the idle timer.
  const float before = game().hintTime;
  Touch(TouchPhase::Began, CellCentre(0, 9), 0);
  Touch(TouchPhase::Began, CellCentre(9, 9), 1);
  Frames(10);
  EXPECT_GT(game().hintTime, before);
}

TEST_F(HandTest, HatTurnsThePieceIntoASingleCellOnlyWhileHatsAreLeft) {
  Block& square = piece(0);
  record().numMagicHat = 0;
  Touch(TouchPhase::Began, square.gameObject().position());
  Touch(TouchPhase::Moved, FingerOver(HatCentre()));
  // Held over the hat, the square shrinks to fit it and the wand tilts.
  const float hatWidth = game().hatBounds->WorldRect().width;
  EXPECT_NEAR(square.gameObject().localScale().x * square.blockWidth, 0.8f * hatWidth, 1e-4f);
  Touch(TouchPhase::Ended, FingerOver(HatCentre()));
  EXPECT_EQ(square.gameObject().localScale(), Vec3::One() * tray().scale);
  Seconds(0.2f);
  ExpectNear(square.gameObject().position(), SlotPosition(0));
  EXPECT_EQ(record().numMagicHat, 0);

  record().numMagicHat = 1;
  Touch(TouchPhase::Began, square.gameObject().position());
  Touch(TouchPhase::Moved, FingerOver(HatCentre()));
  Touch(TouchPhase::Ended, FingerOver(HatCentre()));
  EXPECT_EQ(record().numMagicHat, 0);
  EXPECT_EQ(game().textNumMagicHat->text, "0");
  EXPECT_EQ(piece(0).getPointScrored(), 1);
  EXPECT_EQ(tray().listBlocks.size(), 3u);
  // The saved game takes the new tray at once.
  const auto saved = GameController::GetGameProgress();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->blockList.at(0).matrix->Width(), 1);
}

TEST_F(HandTest, ReturnFromTheBackgroundSendsTheDraggedPieceHome) {
  Block& bar = piece(1);
  Touch(TouchPhase::Began, bar.gameObject().position());
  Touch(TouchPhase::Moved, FingerFor(bar, 4, 4));
  backend.QueueAppEvent(AppEvent::Background);
  engine->RunFrame();
  EXPECT_TRUE(game().draggingMode);
  backend.QueueAppEvent(AppEvent::Foreground);
  engine->RunFrame();
  EXPECT_FALSE(game().draggingMode);
  ExpectNear(bar.gameObject().position(), SlotPosition(1));
  EXPECT_EQ(bar.gameObject().localScale(), Vec3::One() * tray().scale);
  EXPECT_EQ(game().gameObjectToDrag, bar.gameObject().handle());
}

}  // namespace gridfall
