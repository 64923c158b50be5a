// The falling-block game's controls: the four buttons with their hold repeat and turbo, the turn
// with its kicks, the touch gestures on the well, and the faint landing place of the piece.
#include <cmath>

#include "falling/GameManager.h"
#include "falling/LevelRules.h"
#include "falling/RotationRules.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"
#include "presentation/AudioManager.h"

namespace gridfall {

namespace {

// Turns button and touch input into moves of the falling piece, each sideways move, turn or drop
// being tested against blockSpace first. A side button moves once on the press, then through a
// named timer, and at last once a frame from UpdateButtons. Update runs the held buttons, then the
// gestures, then the ghost. Nothing here locks a piece: a dropped one stays the current block
// until a fixed step finds no room below it.
constexpr float kHoldWait = 0.2f;
// Both waits of a side share one name, so a single Cancel on release stops whichever is pending.
constexpr const char* kLeftTimer = "MoveLeftTimer";
constexpr const char* kRightTimer = "MoveRightTimer";

void PlayFingerMove() {
  AudioManager* sounds = AudioManager::Instance();
  AudioManager::PlaySound(sounds ? sounds->fingerMove : nullptr);
}

}  // namespace

void GameManager::ButtonLeftDown() {
  // Set before the early return, so the other button's handlers and UpdateButtons know that both
  // sides are held.
  isHoldLeft = true;
  if (gameOver || isHoldRight) return;
  preventMoveRight = true;
  if (currentBlock.get() && ShouldMoveLeft()) {
    PlayFingerMove();
    MovePiece(moveLeft);
  }
  // Started even when the first move was blocked, so a piece held against a wall slides on once
  // the way is free.
  MoveLeftTimer();
}

void GameManager::ButtonLeftUp() {
  isHoldLeft = false;
  if (gameOver) return;
  engine().routines().Cancel(gameObject(), kLeftTimer);
  preventMoveLeft = true;
}

void GameManager::ButtonRightDown() {
  isHoldRight = true;
  if (gameOver || isHoldLeft) return;
  preventMoveLeft = true;
  if (currentBlock.get() && ShouldMoveRight()) {
    PlayFingerMove();
    MovePiece(moveRight);
  }
  MoveRightTimer();
}

void GameManager::ButtonRightUp() {
  isHoldRight = false;
  if (gameOver) return;
  engine().routines().Cancel(gameObject(), kRightTimer);
  preventMoveRight = true;
}

// Two waits of 0.2 s: one quiet move after the first, and the per-frame repeat after the second.
void GameManager::MoveLeftTimer() {
  engine().routines().After(gameObject(), kHoldWait, kLeftTimer, [this] {
    // After a game over the release returns before its Cancel, so the timer has to check the hold
    // itself. For a held button the moves come at 0 s and 0.2 s, and every frame from 0.4 s.
    if (!isHoldLeft) return;
    if (currentBlock.get() && ShouldMoveLeft()) MovePiece(moveLeft);
    engine().routines().After(gameObject(), kHoldWait, kLeftTimer, [this] {
      if (isHoldLeft) preventMoveLeft = false;
    });
  });
}

void GameManager::MoveRightTimer() {
  engine().routines().After(gameObject(), kHoldWait, kRightTimer, [this] {
    if (!isHoldRight) return;
    if (currentBlock.get() && ShouldMoveRight()) MovePiece(moveRight);
    engine().routines().After(gameObject(), kHoldWait, kRightTimer, [this] {
      if (isHoldRight) preventMoveRight = false;
    });
  });
}

void GameManager::UpdateButtons() {
  if (gameOver || !currentBlock.get()) return;
  // With both buttons held neither side moves.
  if (isHoldRight && !isHoldLeft && !preventMoveRight && ShouldMoveRight()) MovePiece(moveRight);
  if (isHoldLeft && !isHoldRight && !preventMoveLeft && ShouldMoveLeft()) MovePiece(moveLeft);
}

void GameManager::ButtonTurboDown() {
  isHoldTurbo = true;
  if (gameOver) return;
  // Its presence marks the turbo as on, which ApplyFallInterval checks, so it must be set before
  // that call.
  currentFixedDeltaTime = engine().clock().fixedInterval();
  ApplyFallInterval();
}

void GameManager::ButtonTurboUp() {
  isHoldTurbo = false;
  // Empty when the press came after the game was over, and then there is no interval to restore. A
  // turbo begun earlier is still ended after a game over.
  if (!currentFixedDeltaTime) return;
  currentFixedDeltaTime.reset();
  ApplyFallInterval();
}

void GameManager::ButtonRotateDown() {
  if (gameOver) return;
  Rotate();
  PlayFingerMove();
}

void GameManager::Rotate() {
  GameObject* piece = currentBlock.get();
  // Four children are required because the loop below places children 0 to 3 without a check.
  if (!piece || piece->name().find("OShapeBlock") != std::string::npos || piece->childCount() < 4) return;
  const RotationRules::Result turn = RotationRules::Rotate(blockSpace, CurrentCells());
  // Moves the whole piece, so its origin, which the pause save stores, follows the kick: a shift
  // of -1 at board scale 1 moves it 0.54 to the left.
  if (turn.shift != 0) MovePiece(moveRight * static_cast<float>(turn.shift));
  if (!turn.turned) return;
  // The cells are placed one by one at absolute grid places in child order, matching CurrentCells.
  // The piece's own angle does not change.
  for (int i = 0; i < 4; ++i)
    piece->GetChild(i)->setPosition(
        {CalculateXTransform(turn.cells[i].column), CalculateYTransform(turn.cells[i].row), 0});
}

void GameManager::DropPiece() {
  if (gameOver || !currentBlock.get()) return;
  const int rows = WellRules::DropDistance(blockSpace, CurrentCells());
  // Five free rows at board scale 1 lower the piece by 2.7 in one go.
  MovePiece(move * static_cast<float>(rows));
}

void GameManager::Update() {
  endGate_.Poll();
  // The pause screen has gone without telling us: play goes on as after its hide.
  if (pauseScreenOpen_ && !pauseScreen_.get()) ResumeFromPause();
  if (!isPaused) UpdateButtons();
  UpdateGestures();
  // Comes last, so the landing place already reflects this frame's moves and turns.
  UpdateGhost();
}

bool GameManager::OnButtonPanel(Vec2 screen) const {
  const GameObject* panel = rtCanvasControl.get();
  const Camera* camera = engine().mainCamera();
  // Without a panel or camera no touch counts as being on the buttons.
  if (!panel || !camera) return false;
  const Rectangle* area = panel->rectangle();
  if (!area) return false;
  const Vec3 scene = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return area->Contains({scene.x, scene.y});
}

// One finger on the well: drag sideways column by column, swipe down to drop, tap to turn.
void GameManager::UpdateGestures() {
  const Input& input = engine().input();
  const Camera* camera = engine().mainCamera();
  if (gameOver || pauseScreenOpen_ || !camera || input.touchCount() != 1 || !currentBlock.get()) return;
  const Touch& touch = input.touches().front();
  if (OnButtonPanel(touch.position)) return;
  const Vec3 scene = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
  const int column = CalculateXIndex(scene.x);
  const WellRules::Piece cells = CurrentCells();
  switch (touch.phase) {
    case TouchPhase::Began: {
      // Only a finger that goes down on the well starts a gesture, not one on a screen's button.
      const int row = CalculateYIndex(scene.y);
      gestureDown_ = column >= 0 && column < nCol && row >= 0 && row < nRow;
      gestureStart_ = scene;
      gestureColumn_ = column;
      gestureScreen_ = touch.position;
      gestureTime_ = engine().clock().time();
      int leftmost = cells[0].column, rightmost = cells[0].column;
      for (const WellCell& cell : cells) {
        leftmost = std::min(leftmost, cell.column);
        rightmost = std::max(rightmost, cell.column);
      }
      // Only the column counts, not the row: with the piece over columns 3 to 5, a finger down in
      // column 4 drags it, while one in column 7 can turn it with a tap.
      gestureDrag_ = column >= leftmost && column <= rightmost;
      break;
    }
    case TouchPhase::Moved:
      if (!gestureDown_ || !gestureDrag_) break;
      if (column == gestureColumn_ - 1 && ShouldMoveLeft()) {
        MovePiece(moveLeft);
        // Follows only when the piece has moved, so a finger pushing towards a wall does not get
        // ahead of it.
        gestureColumn_ = column;
      } else if (column == gestureColumn_ + 1 && ShouldMoveRight()) {
        MovePiece(moveRight);
        gestureColumn_ = column;
      }
      break;
    case TouchPhase::Ended: {
      if (!gestureDown_) break;
      const Vec2 swipe = touch.position - gestureScreen_;
      const float distance = std::sqrt(swipe.x * swipe.x + swipe.y * swipe.y);
      // The small minimum prevents a division by zero when the touch ends at the time it began.
      const double seconds = std::max(engine().clock().time() - gestureTime_, 1e-6);
      // The angle from straight down, in degrees.
      const float fromDown =
          distance > 0 ? std::acos(std::clamp(-swipe.y / distance, -1.0f, 1.0f)) * 180 / 3.14159265f : 180;
      const float dx = scene.x - gestureStart_.x, dy = scene.y - gestureStart_.y;
      // A swipe of 30 pixels sideways and 80 down is 85.4 long and 20.6 degrees off, so it drops
      // the piece within 0.1 s (854 pixels per second) but not in 0.2 s (427).
      if (distance / seconds > mMinVelocity && distance > mMinSwipeDist && fromDown <= mAngleRange) {
        DropPiece();
      } else if (!gestureDrag_ && std::sqrt(dx * dx + dy * dy) <= 1) {
        // The tap tolerance is measured in scene units, not pixels: 1 unit is about 1.85 cells at
        // board scale 1.
        Rotate();
        PlayFingerMove();
      }
      gestureDown_ = gestureDrag_ = false;
      break;
    }
    case TouchPhase::Cancelled:
      // A cancelled touch ends the gesture without a drop or a turn.
      gestureDown_ = gestureDrag_ = false;
      break;
    case TouchPhase::Stationary:
      break;
  }
}

void GameManager::UpdateGhost() {
  const bool show = showGhost && !gameOver && currentBlock.get();
  const WellRules::Piece cells = show ? CurrentCells() : WellRules::Piece{};
  const int rows = show ? WellRules::DropDistance(blockSpace, cells) : 0;
  for (int i = 0; i < 4; ++i) {
    GameObject* ghost = ghostCells[i].get();
    if (!ghost) continue;
    ghost->SetActive(show);
    // The whole shape is lowered by one distance: a cell in row 3 with 12 free rows is shown in
    // row 15. At distance 0 the ghost lies on the piece itself.
    if (show) ghost->setPosition({CalculateXTransform(cells[i].column), CalculateYTransform(cells[i].row + rows), 0});
  }
}

}  // namespace gridfall
