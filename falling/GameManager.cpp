// The falling-block game's well and fall loop: the start step (fresh or resumed), coordinates,
// pieces and skins, the fixed step with its lock step, spawning and the speed step.
#include "falling/GameManager.h"

#include <algorithm>
#include <cmath>

#include "falling/LevelRules.h"
#include "falling/TumbleSnapshot.h"
#include "falling/TumbleTile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/SoundSource.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/ThemeModeController.h"
#include "presentation/Utilities.h"
#include "presentation/effects/BreathingGlow.h"
#include "records/GameData.h"
#include "records/ProgressData.h"

namespace gridfall {

namespace {

// Runs the well on two views of the same cells: blockSpace says which are taken and blockObjects
// holds the tiles drawn there, so both must change together. Start sets the geometry, restores
// saved progress, creates the pieces and leaves play paused for the countdown. From then on a
// fixed step lowers the piece by one row, turns it or locks it, and a lock leads to ClearAndScore
// and then to SpawnNext or the game-over sequence. The piece stores no grid position: its cells
// are worked out from its children's positions, so the geometry must be set before anything is
// placed.
const bool kResetRegistered = ProcessState::AddReset([] {
  // Static fields outlive any one GameManager, so a new one needs its own line here or its value
  // survives a process-state reset.
  GameManager::sharedInstance = nullptr;
  GameManager::boardScale = 1;
  GameManager::blockSpace = {};
  GameManager::score = 0;
  GameManager::lastPointsScored = 0;
  GameManager::rowsCleared = 0;
  GameManager::isPaused = false;
  GameManager::showGhost = true;
});

void SetText(const Ref<TextLabel>& label, int value) {
  if (label) label->text = std::to_string(value);
}

// The centre of the box around the local positions of a group's direct children.
Vec3 GetDeltaCenterPosition(const GameObject& block) {
  if (block.childCount() == 0) return {};
  Vec3 low = block.GetChild(0)->localPosition(), high = low;
  for (const GameObject* child : block.children()) {
    const Vec3 at = child->localPosition();
    low = {std::min(low.x, at.x), std::min(low.y, at.y), 0};
    high = {std::max(high.x, at.x), std::max(high.y, at.y), 0};
  }
  // The middle of the extremes, not the average: children at x 0, 0, 0 and 1 give 0.5, where the
  // average would be 0.25.
  return {low.x + (high.x - low.x) / 2, low.y + (high.y - low.y) / 2, 0};
}

}  // namespace

GameManager::GameManager() {
  (void)kResetRegistered;
  colorGradientSingle = Utilities::hexToColor(LevelRules::MessageColourHex(1));
  colorGradientDouble = Utilities::hexToColor(LevelRules::MessageColourHex(2));
  colorGradientTriple = Utilities::hexToColor(LevelRules::MessageColourHex(3));
  colorGradientQuadruple = Utilities::hexToColor(LevelRules::MessageColourHex(4));
}

// Each column adds one brickSize, so at board scale 1 column 3 lies 1.62 to the right of column 0.
// CalculateXIndex must stay the exact inverse.
float GameManager::CalculateXTransform(int x) const {
  const GameObject* bg = rtBackground.get();
  return (bg ? bg->position().x : 0) - deltaX + deltaXBackground + brickSize * static_cast<float>(x);
}

// Rows count downwards while y grows upwards, hence the minus: row 0 is the top one, deltaY above
// the background's position.
float GameManager::CalculateYTransform(int y) const {
  const GameObject* bg = rtBackground.get();
  return deltaY + (bg ? bg->position().y : 0) - brickSize * static_cast<float>(y);
}

// Rounding absorbs the drift of repeated moves: 3.98 bricks from column 0 is still column 3 + 1 =
// 4. The result is not clamped, so a place beside the well gives a column outside it.
int GameManager::CalculateXIndex(float xTransform) const {
  const GameObject* bg = rtBackground.get();
  // Rounded to the nearest whole number, halves to even (the default rounding mode).
  return static_cast<int>(
      std::nearbyint((deltaX + xTransform - deltaXBackground - (bg ? bg->position().x : 0)) / brickSize));
}

int GameManager::CalculateYIndex(float yTransform) const {
  const GameObject* bg = rtBackground.get();
  return static_cast<int>(std::nearbyint((deltaY + (bg ? bg->position().y : 0) - yTransform) / brickSize));
}

WellRules::Piece GameManager::CurrentCells() const {
  // Without a piece these initial cells are returned, which look like real positions, so test
  // currentBlock before relying on the result.
  WellRules::Piece cells{};
  const GameObject* piece = currentBlock.get();
  if (!piece) return cells;
  for (int i = 0; i < 4 && i < piece->childCount(); ++i) {
    // The scene position already includes the piece's own turn, scale and place, which the local
    // position would leave out.
    const Vec3 at = piece->GetChild(i)->position();
    cells[i] = {CalculateYIndex(at.y), CalculateXIndex(at.x)};
  }
  return cells;
}

void GameManager::Start() {
  sharedInstance = this;
  ScreenGame::SetCurrent(this);
  BreathingGlow::Start(spriteRenderShadow1);
  BreathingGlow::Start(spriteRenderShadow2);
  if (const GameObject* well = background.get()) boardScale = well->localScale().x;
  // The deltas, the moves and both coordinate conversions depend on brickSize, so it must be set
  // before BuildWell, ResumeWell and InitBlocks place anything.
  brickSize = originalBrickSize * boardScale;
  // Columns use only the difference between deltaX and deltaXBackground, so changing one without
  // the other shifts the whole grid sideways.
  deltaX = brickSize * (nRow - 2) * 0.5f;
  deltaY = brickSize * nCol;
  deltaXBackground = brickSize * nCol * 0.5f;
  BuildWell();
  gameOver = false;
  previousLevel = 0;
  move = {0, -brickSize, 0};
  moveRight = {brickSize, 0, 0};
  moveLeft = {-brickSize, 0, 0};
  SetText(textBestScores, GameData::getSharedGamedata().bestScoredTumble);
  // Holds FixedUpdate back until the countdown ends in StartGame.
  isPaused = true;
  rowsCleared = 0;
  score = 0;
  level = 0;
  time = LevelRules::firstInterval;
  // This local pointer keeps the saved game alive through the whole start step, even if the shared
  // one is cleared when the resumed piece ends the game.
  const std::shared_ptr<GameProgressTumble> saved = ProgressData::getSharedProgressData().progressTumble;
  if (saved) ResumeWell(*saved);
  level = LevelRules::Level(rowsCleared);
  engine().clock().setFixedInterval(time);
  lastPointsScored = score;
  SetText(textLevel, level);
  SetText(textScores, score);
  SetText(textLines, rowsCleared);
  preventMoveLeft = preventMoveRight = true;
  if (SoundSource* own = gameObject().GetComponent<SoundSource>()) own->Play();
  InitBlocks();
  StartCountDown();
  // Needs the locked cells from ResumeWell and the piece from InitBlocks, so it must follow both.
  // It may end the game at once.
  if (saved) KeepResumedPieceInside();
}

void GameManager::BuildWell() {
  // blockSpace is static and may still hold the last game's cells. It is emptied even when there
  // is no background to draw, and before ResumeWell fills it.
  blockSpace = {};
  blockObjects = {};
  if (!background.get() || !tileBgrPrefab) return;
  for (int row = 0; row < nRow; ++row)
    for (int column = 0; column < nCol; ++column) PlaceInWell(engine().Instantiate(tileBgrPrefab), row, column);
}

void GameManager::PlaceInWell(GameObject& cell, int row, int column) {
  // Under the well, whose scale is the board scale: the cell's own scale keeps it one cell wide.
  cell.SetParent(background.get(), false);
  cell.setPosition({CalculateXTransform(column), CalculateYTransform(row), 0});
}

void GameManager::ResumeWell(const GameProgressTumble& saved) {
  // Negative saved counts become 0, so the level is never worked out from a negative number of
  // rows.
  rowsCleared = std::max(0, saved.rowsCleared);
  score = std::max(0, saved.pointsScored);
  level = LevelRules::Level(rowsCleared);
  // Equal levels are also what SpeedStep leaves behind, so a resumed game starts with its speed
  // already up to date.
  previousLevel = level;
  time = LevelRules::Interval(level);
  // Without a tile template the counters are still restored, but the well stays empty in both
  // arrays.
  if (!tilePrefab) return;
  for (int row = 0; row < nRow; ++row)
    for (int column = 0; column < nCol; ++column) {
      const auto& data = saved.matrix[row][column];
      if (!data) continue;
      // A colour outside 0 to 6 is pulled to the nearer end, so 9 becomes 6, before it is used to
      // pick a sprite.
      const int colour = std::clamp(data->shapeColorName, 0, 6);
      blockSpace[row][column] = 1;
      GameObject& cell = engine().Instantiate(tilePrefab);
      PlaceInWell(cell, row, column);
      if (auto* face = cell.GetComponent<SpriteRenderer>()) {
        face->sortingLayer = "BoardFill";
        // The drawing order doubles as the colour index: UpdateBoardSkin reads it back to find the
        // sprite in a new skin, so no other value may be put here.
        face->sortingOrder = colour;
        if (ThemeModeController::currentSkin) face->sprite = ThemeModeController::currentSkin->GetBlockSprite(colour);
      }
      TumbleTile* tile = cell.GetComponent<TumbleTile>();
      if (tile) tile->shapeColor = colour;
      blockObjects[row][column] = cell.GetRef<TumbleTile>();
    }
}

// Reads the kind back from the first cell's colour, which UpdateBlockSkin stamped there. This
// works only while piece kind and colour index are the same number; a piece without cells or tile
// counts as kind 0.
int GameManager::PieceKind(const GameObject& piece) const {
  if (piece.childCount() == 0) return 0;
  const TumbleTile* tile = piece.GetChild(0)->GetComponent<TumbleTile>();
  return tile ? tile->shapeColor : 0;
}

GameObject& GameManager::CreatePiece(int kind, Vec3 at) {
  // at() throws when the kind has no template, so callers clamp a saved kind first.
  GameObject& piece = engine().Instantiate(allBlockPieces.at(static_cast<std::size_t>(kind)));
  piece.setPosition(at);
  // A piece is not placed under the well, so it must carry the board scale itself.
  piece.setLocalScale({boardScale, boardScale, boardScale});
  return piece;
}

void GameManager::CentreOnPreview(GameObject& piece) {
  const GameObject* point = previewPosObj.get();
  const Vec3 at = point ? point->position() : Vec3{};
  // The centre is in local units and has to be scaled first: a centre at 0.5 with board scale 1.2
  // moves the piece by 0.6. The piece's own turn is not counted, so this suits an unturned piece.
  piece.setPosition(at - GetDeltaCenterPosition(piece) * boardScale);
}

void GameManager::InitBlocks() {
  if (allBlockPieces.empty()) return;
  const int kinds = static_cast<int>(allBlockPieces.size());
  const std::shared_ptr<GameProgressTumble> saved = ProgressData::getSharedProgressData().progressTumble;
  int current = 0, next = 0;
  Vec3 at{};
  if (saved) {
    // A saved kind beyond the templates falls back to the nearest one instead of making
    // CreatePiece throw.
    current = std::clamp(saved->currentBlockID, 0, kinds - 1);
    next = std::clamp(saved->nextBlockID, 0, kinds - 1);
    at = {CalculateXTransform(saved->currentGridX), CalculateYTransform(saved->currentGridY), 0};
  } else {
    current = Random::Shared().Range(0, kinds);
    next = Random::Shared().Range(0, kinds);
    at = {CalculateXTransform(5), CalculateYTransform(0), 0};
  }
  GameObject& falling = CreatePiece(current, at);
  UpdateBlockSkin(falling, current);
  currentBlock = falling.handle();
  GameObject& preview = CreatePiece(next, {});
  CentreOnPreview(preview);
  UpdateBlockSkin(preview, next);
  nextBlock = preview.handle();
}

// A resumed piece comes back in its template's turn, which may overlap locked cells or leave the
// well: it goes to the nearest free place on its row or the rows above, else to the spawn cell,
// and when nothing is free the game is over.
void GameManager::KeepResumedPieceInside() {
  GameObject* piece = currentBlock.get();
  if (!piece || WellRules::Fits(blockSpace, CurrentCells())) return;
  const WellRules::Piece cells = CurrentCells();
  const Vec3 origin = piece->position();
  const int originRow = CalculateYIndex(origin.y), originColumn = CalculateXIndex(origin.x);
  auto fitsAt = [&](int row, int column) {
    WellRules::Piece moved = cells;
    for (WellCell& cell : moved) {
      // Moves every cell by the same offset: with the origin at row 7, column 4, testing row 6,
      // column 2 shifts each cell by -1 and -2.
      cell.row += row - originRow;
      cell.column += column - originColumn;
    }
    return WellRules::Fits(blockSpace, moved);
  };
  // Goes upwards only, and within a row from near to far, left before right: from column 4 it
  // tries 4, 3, 5, 2, 6 and so on.
  for (int row = originRow; row >= 0; --row)
    for (int distance = 0; distance < nCol; ++distance)
      for (const int column : {originColumn - distance, originColumn + distance})
        if (fitsAt(row, column)) {
          piece->setPosition({CalculateXTransform(column), CalculateYTransform(row), 0});
          return;
        }
  // Still needed after the search, which does not run at all when the origin is above row 0 and
  // may not reach column 5 from far outside.
  if (fitsAt(0, 5)) {
    piece->setPosition({CalculateXTransform(5), CalculateYTransform(0), 0});
    return;
  }
  gameOver = true;
  GameOverSequence();
}

void GameManager::UpdateBlockSkin(GameObject& block, int randomIndex) {
  for (GameObject* child : block.children()) {
    auto* face = child->GetComponent<SpriteRenderer>();
    if (!face) continue;
    // A negative index means a change of skin only: the colour is kept and the sprite below is
    // chosen from the drawing order already there. The index has to be stored before that lookup.
    if (randomIndex >= 0) {
      if (auto* tile = child->GetComponent<TumbleTile>()) tile->shapeColor = randomIndex;
      face->sortingOrder = randomIndex;
    }
    if (ThemeModeController::currentSkin)
      face->sprite = ThemeModeController::currentSkin->GetBlockSprite(face->sortingOrder);
  }
}

void GameManager::UpdateBoardSkin() {
  if (!ThemeModeController::currentSkin) return;
  for (const auto& row : blockObjects)
    for (const auto& tile : row)
      if (tile)
        if (auto* face = tile->gameObject().GetComponent<SpriteRenderer>())
          face->sprite = ThemeModeController::currentSkin->GetBlockSprite(face->sortingOrder);
}

void GameManager::UpdateSkin() {
  // The skin must advance first, since the calls below draw from currentSkin.
  ThemeModeController::ToNextSkin();
  UpdateBoardSkin();
  if (GameObject* piece = currentBlock.get()) UpdateBlockSkin(*piece, -1);
  if (GameObject* piece = nextBlock.get()) UpdateBlockSkin(*piece, -1);
}

bool GameManager::ShouldMoveDown() const { return WellRules::ShouldMoveDown(blockSpace, CurrentCells()); }
bool GameManager::ShouldMoveLeft() const { return WellRules::ShouldMoveLeft(blockSpace, CurrentCells()); }
bool GameManager::ShouldMoveRight() const { return WellRules::ShouldMoveRight(blockSpace, CurrentCells()); }

void GameManager::MovePiece(Vec3 by) {
  if (GameObject* piece = currentBlock.get()) piece->setPosition(piece->position() + by);
}

void GameManager::FixedUpdate() {
  // This check also covers LockStep, which uses the piece without testing it.
  if (isPaused || !currentBlock.get() || gameOver) return;
  AudioManager* sounds = AudioManager::Instance();
  // The step that brings a piece to rest returns here, and locking waits for a later step, so the
  // player has an interval left to slide or turn it.
  if (ShouldMoveDown()) {
    MovePiece(move);
    if (isHoldTurbo) AudioManager::PlaySound(sounds ? sounds->fingerMove : nullptr);
    return;
  }
  // Turned instead of locked, the piece is tested again at the next step.
  if (engine().input().GetKeyDown(rotateButton)) {
    Rotate();
    AudioManager::PlaySound(sounds ? sounds->fingerMove : nullptr);
    return;
  }
  LockStep();
}

void GameManager::LockStep() {
  GameObject* piece = currentBlock.get();
  for (int i = 0; i < 4 && i < piece->childCount(); ++i) {
    GameObject* cell = piece->GetChild(i);
    const Vec3 at = cell->position();
    const WellCell position{CalculateYIndex(at.y), CalculateXIndex(at.x)};
    // Tested before Inside, so a cell above the well ends the game too instead of being skipped.
    // Cells earlier in child order are already locked by then.
    if (position.row <= 0) {
      gameOver = true;
      break;
    }
    if (!WellRules::Inside(position)) continue;
    blockSpace[position.row][position.column] = 1;
    blockObjects[position.row][position.column] = cell->GetRef<TumbleTile>();
  }
  // Only the handle is dropped. The piece object must not be destroyed here, because its children
  // are now the locked tiles in blockObjects.
  currentBlock = ObjectHandle();
  // Comes before the game-over branch, so any points it adds are in the score that
  // GameOverSequence compares with the best.
  ClearAndScore();
  if (gameOver) {
    GameOverSequence();
    return;
  }
  SpawnNext();
}

void GameManager::SpawnNext() {
  GameObject* preview = nextBlock.get();
  if (!preview || allBlockPieces.empty()) return;
  // The kind and the angles must be read before the preview is destroyed below.
  const int kind = PieceKind(*preview);
  GameObject& falling = CreatePiece(kind, {CalculateXTransform(5), CalculateYTransform(0), 0});
  falling.setLocalEulerAngles(preview->localEulerAngles());
  UpdateBlockSkin(falling, kind);
  currentBlock = falling.handle();
  engine().Destroy(*preview);
  const int next = Random::Shared().Range(0, static_cast<int>(allBlockPieces.size()));
  GameObject& upcoming = CreatePiece(next, {});
  CentreOnPreview(upcoming);
  UpdateBlockSkin(upcoming, next);
  nextBlock = upcoming.handle();
  // A new piece that lands on locked cells would be drawn inside them: the well is full.
  if (!WellRules::Fits(blockSpace, CurrentCells())) {
    gameOver = true;
    GameOverSequence();
    return;
  }
  // Saved once both handles point to the new pieces. A later pause save only rewrites the falling
  // piece's column and row in this record.
  SaveProgress(std::make_shared<GameProgressTumble>(TumbleSnapshot::GetGameProgress(*this)));
}

void GameManager::SpeedStep() {
  previousLevel = level;
  time = LevelRules::Interval(level);
  ApplyFallInterval();
}

// The interval in force is always the current level's, a quarter of it while the turbo is held,
// so a level-up under the turbo keeps the turbo and its release brings back the new level's pace.
void GameManager::ApplyFallInterval() {
  // Only whether currentFixedDeltaTime is set matters here, not its value. Starting from time, not
  // from the interval in force, keeps repeated calls from compounding: 0.4 s gives 0.1 s under the
  // turbo however often this runs.
  engine().clock().setFixedInterval(currentFixedDeltaTime ? time * LevelRules::turboFactor : time);
}

void GameManager::OnDestroy() {
  // Another GameManager may have taken the pointer in its own Start by now, and then it must be
  // left alone.
  if (sharedInstance == this) sharedInstance = nullptr;
  ScreenGame::Withdraw(this);
}

}  // namespace gridfall
