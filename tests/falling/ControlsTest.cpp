// The buttons of the falling-block game played through real touches: the hold repeat, both sides
// held, the turbo, the turn and the square, the rotate key, the arrow keys, and the gestures on the well.
#include "tests/falling/TumbleFixture.h"

namespace gridfall {
namespace {

class ControlsTest : public TumbleTest {
 protected:
  // An I lying high in the well, far from the walls, so only the side moves change its column.
  void SetLyingI(int pivotColumn) {
    SetPiece(kI, {{{2, pivotColumn - 1}, {2, pivotColumn}, {2, pivotColumn + 1}, {2, pivotColumn + 2}}});
  }
  int Column() { return Cells()[1].column; }
};

TEST_F(ControlsTest, AHeldSideButtonMovesAtOnceAfterTwoTenthsAndThenEveryFrameFromFourTenths) {
  OpenAndPlay();
  SetLyingI(1);
  const int sounds = Played("fingerMove");
  Press("ButtonRight");  // the press frame: one move, with its sound
  std::vector<int> columns{Column()};
  for (int frame = 1; frame <= 27; ++frame) {
    Frames(1);
    columns.push_back(Column());
  }
  EXPECT_EQ(columns[0], 2);
  EXPECT_EQ(columns[11], 2);
  EXPECT_EQ(columns[12], 3);  // 0.2 s after the press
  EXPECT_EQ(columns[24], 3);
  EXPECT_EQ(columns[25], 4);  // then one column per frame
  EXPECT_EQ(columns[26], 5);
  EXPECT_EQ(columns[27], 6);
  EXPECT_EQ(Played("fingerMove") - sounds, 1);
  Frames(5);
  EXPECT_EQ(Column(), 7);  // stopped by the wall
  Release("ButtonRight");

  // Released before 0.2 s: exactly one move.
  SetLyingI(4);
  Press("ButtonLeft");
  Frames(5);
  Release("ButtonLeft");
  Frames(40);
  EXPECT_EQ(Column(), 3);
}

TEST_F(ControlsTest, BothSideButtonsHeldMoveNothingAndReleasingOneLetsTheOtherRepeat) {
  OpenAndPlay();
  SetLyingI(4);
  Press("ButtonLeft", 1);
  Press("ButtonRight", 2);  // two fingers, two buttons held at once
  EXPECT_TRUE(game().isHoldLeft && game().isHoldRight);
  Frames(40);
  EXPECT_EQ(Column(), 2);  // the left press and its timed move, but no repeat
  Release("ButtonRight", 2);
  Frames(3);
  EXPECT_EQ(Column(), 1);  // the left repeat goes on to the wall
  Touch("ButtonLeft", TouchPhase::Cancelled, 1);
  EXPECT_FALSE(game().isHoldLeft);
}

TEST_F(ControlsTest, TurboFallsFourTimesAsFastWithTheMoveSoundOnEveryRow) {
  OpenAndPlay();
  SetLyingI(4);
  Press("ButtonTurbo");
  EXPECT_FLOAT_EQ(engine->clock().fixedInterval(), 0.1f);
  Seconds(0.5f);  // the steps the slower pace had owed are behind us
  SetLyingI(4);
  const int sounds = Played("fingerMove");
  const int row = Cells()[0].row;
  Seconds(1.0f);
  EXPECT_EQ(Cells()[0].row - row, 10);
  EXPECT_EQ(Played("fingerMove") - sounds, 10);
  Release("ButtonTurbo");
  EXPECT_FLOAT_EQ(engine->clock().fixedInterval(), 0.4f);
}

TEST_F(ControlsTest, TheRotateButtonTurnsAboutThePivotButTheSquareNeverTurns) {
  OpenAndPlay();
  GameManager::isPaused = true;  // the piece holds still; presses still act
  SetPiece(kT, {{{5, 3}, {5, 4}, {5, 5}, {6, 4}}});
  Press("ButtonRotate");
  Release("ButtonRotate");
  EXPECT_EQ(Cells(), (WellRules::Piece{{{6, 4}, {5, 4}, {4, 4}, {5, 5}}}));
  SetPiece(kO, {{{5, 4}, {5, 5}, {6, 4}, {6, 5}}});
  const int sounds = Played("fingerMove");
  Press("ButtonRotate");
  Release("ButtonRotate");
  game().Rotate();
  EXPECT_EQ(Cells(), (WellRules::Piece{{{5, 4}, {5, 5}, {6, 4}, {6, 5}}}));
  EXPECT_EQ(Played("fingerMove") - sounds, 1);  // the button still sounds
}

TEST_F(ControlsTest, TheRotateKeyTurnsAPieceThatCannotFallInsteadOfLockingIt) {
  OpenAndPlay();
  // A T pointing down onto a locked cell: it cannot fall, and the key turns it at that step.
  Lock(12, 4);
  const WellRules::Piece resting{{{10, 3}, {10, 4}, {10, 5}, {11, 4}}};
  SetPiece(kT, resting);
  for (int frame = 0; frame < 30 && Cells() == resting; ++frame) {
    backend.QueueKeyDown(game().rotateButton);
    Frames(1);
  }
  EXPECT_EQ(Cells(), (WellRules::Piece{{{11, 4}, {10, 4}, {9, 4}, {10, 5}}}));
  EXPECT_EQ(GameManager::blockSpace[11][4], 0);
  Seconds(0.5f);
  EXPECT_EQ(GameManager::blockSpace[11][4], 1);  // locked at the next step
}

TEST_F(ControlsTest, GesturesOnTheWellDragSwipeDownAndTap) {
  OpenAndPlay();
  SetLyingI(4);
  const Camera& camera = *engine->mainCamera();
  auto screen = [&](int row, int column) {
    const Vec3 at = camera.WorldToScreenPoint(Centre(row, column));
    return Vec2{at.x, at.y};
  };
  auto touch = [&](TouchPhase phase, Vec2 at) {
    backend.QueueTouch({0, phase, at});
    Frames(1);
  };
  const int row = Cells()[1].row;
  touch(TouchPhase::Began, screen(row, 4));  // on the piece: a drag
  touch(TouchPhase::Moved, screen(row, 5));
  touch(TouchPhase::Moved, screen(row, 6));
  touch(TouchPhase::Moved, screen(row, 9));  // a jump of three columns is ignored
  touch(TouchPhase::Ended, screen(row, 9));
  EXPECT_EQ(Column(), 6);

  touch(TouchPhase::Began, screen(12, 1));  // off the piece, a fast swipe straight down drops it
  touch(TouchPhase::Ended, screen(18, 1));
  EXPECT_EQ(Cells()[1].row, 20);

  SetLyingI(4);
  touch(TouchPhase::Began, screen(10, 1));  // a tap beside the piece turns it
  touch(TouchPhase::Ended, screen(10, 1));
  EXPECT_EQ(Cells()[0].column, Cells()[1].column);
}

TEST_F(ControlsTest, EveryQuickLeftPressMovesOneColumnOnAFrameOfItsOwn) {
  // Presses closer than a frame: all reported at one poll, or one at each poll while the key still
  // shows as held from the press before.
  struct Case {
    const char* what;
    int pressesAtOnce;
    int polls;
  };
  for (const Case c : {Case{"four at one poll", 4, 1}, Case{"one at each of three polls", 1, 3}}) {
    OpenAndPlay();
    SetLyingI(7);
    for (int poll = 0; poll < c.polls; ++poll) {
      for (int i = 0; i < c.pressesAtOnce; ++i) backend.QueueKeyDown(Key::Left);
      Frames(1);
    }
    Frames(c.pressesAtOnce + 1);
    EXPECT_EQ(Column(), 7 - c.pressesAtOnce * c.polls) << c.what;
    Frames(60);  // the last press has lifted: no hold repeat follows
    EXPECT_EQ(Column(), 7 - c.pressesAtOnce * c.polls) << c.what;
  }
}

}  // namespace
}  // namespace gridfall
