// The board: building it, the fit tests and the highlight, placement, line clearing and the bombs.
#include "grid/Board.h"

#include <cmath>
#include <string>

#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/BlockRandomData.h"
#include "grid/GameController.h"
#include "grid/LayoutRules.h"
#include "grid/Tile.h"
#include "grid/core/GridRules.h"
#include "grid/core/ScoreRules.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/Rectangle.h"
#include "platform/SoundSource.h"
#include "platform/SpriteRenderer.h"
#include "presentation/AudioManager.h"
#include "presentation/Utilities.h"
#include "presentation/effects/BreathingGlow.h"
#include "presentation/effects/CellVanish.h"
#include "presentation/effects/CollapseSounds.h"
#include "records/SavedGameRules.h"

namespace gridfall {

namespace {

// The cell size is measured again by the next board.
[[maybe_unused]] const bool registered = ProcessState::AddReset([] {
  Board::tileWidth = 0;
  Board::tileHeight = 0;
  Board::padding = 0;
});

constexpr float kBurstLinger = 0.1f;  // the seconds a clear burst stays once its particles are done

// An object without a rectangle counts as one unit wide. InitBoard divides by this width for the
// background and multiplies by it for a cell, so the fallback must not be 0.
float RectangleWidth(const GameObject& object) {
  const Rectangle* rectangle = object.rectangle();
  return rectangle ? rectangle->width() : 1.0f;
}

}  // namespace

void Board::Start() {
  colorTileHighlighted = Utilities::getColorFromRGBA(255, 255, 255, 150);
  colorTileNormal = Color::White();
  auto addSource = [this] {
    auto& source = gameObject().AddComponent<SoundSource>();
    // Adding a source must make no sound by itself; the two sources are heard only when
    // PlayFillLineSoundWithNumLines uses them.
    source.playOnAwake = false;
    return Ref<SoundSource>(gameObject().handle(), &source);
  };
  audioSourceFill1 = addSource();
  audioSourceFill2 = addSource();
  // The glow around the board breathes for as long as the board exists.
  BreathingGlow::Start(spriteRenderShadow1);
  BreathingGlow::Start(spriteRenderShadow2);
}

// The scale is local to the board, the new cell's parent. That is why InitBoard reads it from a
// template that already hangs under the board. The layer is set only when the prefab carries a
// sprite renderer.
GameObject& Board::CreateCell(const std::string& name, Vec3 position, float scale, const std::string& layer) {
  GameObject& cell = engine().Instantiate(tilePrefab, &gameObject());
  cell.setName(name);
  cell.setPosition(position);
  cell.setLocalEulerAngles({});
  cell.setLocalScale({scale, scale, scale});
  if (auto* sprite = cell.GetComponent<SpriteRenderer>()) sprite->sortingLayer = layer;
  return cell;
}

// Builds the board once: it uses up the two template cells, and a new game on the same board goes
// through Reset instead. `initMatrix` is null for a new game. The controller must set gameMode
// first, because it decides whether saved bombs come back.
void Board::InitBoard(float expectedBoardHeight, const GameProgressGrid::Cells* initMatrix) {
  matrix = {};
  matrixFill = {};
  highlightedTiles.clear();

  const float viewWidth = Utilities::OrthographicBounds().size.x;
  const float boardSize = LayoutRules::BoardSize(expectedBoardHeight, viewWidth);
  if (GameObject* background = boardBgrRT.get()) {
    // The background gets its final size before the templates lying in it are measured. A
    // rectangle 5 wide on a board of size 10 gives k = 2.
    const float k = boardSize / RectangleWidth(*background);
    background->setLocalScale({k, k, k});
  }

  GameObject* first = sampleTile1.get();
  GameObject* second = sampleTile2.get();
  if (!first || !second) return;  // a scene without template cells has no board to build
  // Both templates move under the board before anything is read from them, since the cells made
  // below are children of the board and take over this local scale.
  first->SetParent(&gameObject(), true);
  second->SetParent(&gameObject(), true);
  const float cellScale = first->localScale().x;
  tileWidth = tileHeight = RectangleWidth(*first) * cellScale;
  // The gap is the distance between the two centres less one cell width: centres 1.1 apart with
  // cells 1 wide leave 0.1. Only x is compared, so the templates have to stand side by side in one
  // row.
  padding = std::fabs(std::fabs(first->position().x - second->position().x) - tileWidth);

  // The first template marks the centre of column 0, row 0. Columns go to the right and rows go
  // down, so y falls by one cell and one gap after each row.
  float y = first->position().y;
  for (int r = 0; r < matrixHeight; ++r) {
    float x = first->position().x;
    for (int c = 0; c < matrixWidth; ++c) {
      const std::string at = std::to_string(c) + " - " + std::to_string(r);
      GameObject& cell = CreateCell("Tile Bgr " + at, {x, y, 0}, cellScale, "Board");
      if (auto* sprite = cell.GetComponent<SpriteRenderer>()) {
        sprite->sortingOrder = 2;
        sprite->sprite = spriteTileBgr;
      }
      matrix[c][r] = cell.handle();
      // A saved cell is optional, and an empty one leaves the place free. A filled one gets a
      // second object over its background cell, on the layer that placed pieces use too.
      if (initMatrix && (*initMatrix)[c][r]) {
        const TileData& record = *(*initMatrix)[c][r];
        GameObject& filled = CreateCell("Tile Fill " + at, {x, y, 0}, cellScale, "BoardFill");
        if (auto* tile = filled.GetComponent<Tile>()) {
          tile->ShowColour(record.shapeColorName);
          // Only Bomb mode brings its bombs back; the other modes ignore saved counts.
          if (gameMode == GameMode::Bomb) tile->SetHaveBomb(record.bombCount, false);
          matrixFill[c][r] = filled.GetRef<Tile>();
        }
      }
      x += tileWidth + padding;
    }
    y -= tileHeight + padding;
  }
  // The loop takes x from the first template again at the start of each row, so the templates can
  // go only now.
  engine().Destroy(*first);
  engine().Destroy(*second);
  // Comes last because the glows are placed from the finished background cells and sized from the
  // measured cell and gap.
  CreateLineGlows();
}

void Board::CreateLineGlows() {
  for (const ObjectHandle& glow : lineGlows)
    if (GameObject* object = glow.get()) engine().Destroy(*object);
  lineGlows.clear();
  // Without the sprite the list stays empty, and the index test in ShowLineGlows then makes
  // lighting a line do nothing.
  if (!spriteLineGlow) return;
  const float pitch = tileWidth + padding;
  for (int line = 0; line < matrixHeight + matrixWidth; ++line) {
    // One counter runs through both kinds of line: 3 is row 3, while 13 is column 13 - 10 = 3.
    const bool row = line < matrixHeight;
    const GameObject* from = row ? matrix[0][line].get() : matrix[line - matrixHeight][0].get();
    const GameObject* to =
        row ? matrix[matrixWidth - 1][line].get() : matrix[line - matrixHeight][matrixHeight - 1].get();
    if (!from || !to) continue;
    GameObject& glow = engine().CreateObject(row ? "Row Glow" : "Column Glow", &gameObject());
    // Halfway between the centres of the line's two end cells is the middle of the line, also with
    // an even number of cells.
    glow.setPosition((from->position() + to->position()) * 0.5f);
    // The glow is a little longer than the ten cells and wider than one. With a pitch of 1 it is
    // scaled 10.2 along the line and 1.3 across, and a column swaps the two axes.
    const float along = pitch * 10.2f, across = pitch * 1.3f;
    glow.setLocalScale(row ? Vec3{along, across, 1} : Vec3{across, along, 1});
    auto& sprite = glow.AddComponent<SpriteRenderer>();
    sprite.sprite = spriteLineGlow;
    sprite.sortingLayer = "BoardFill";
    sprite.sortingOrder = 40;  // over the cells and their bombs, under the piece in the hand
    sprite.color = {1, 0.97f, 0.85f, 0.42f};
    glow.SetActive(false);
    lineGlows.push_back(glow.handle());
  }
}

void Board::ShowLineGlows(const Block& block, CellIndex at) {
  // Display only: the lines that would be full once the piece lands where it is highlighted.
  FitRules::Occupancy filled = Occupancy();
  for (int x = 0; x < block.width(); ++x)
    for (int y = 0; y < block.height(); ++y)
      if (block.matrix[x][y] && FitRules::OnBoard(at.column + x, at.row + y)) filled[at.column + x][at.row + y] = true;
  // `filled` is a copy with the piece's cells added, so the question is answered without touching
  // matrixFill.
  const LineRules::FullLines lines = LineRules::FindFullLines(filled, at, block.width(), block.height());
  auto show = [this](std::size_t index) {
    if (index < lineGlows.size())
      if (GameObject* glow = lineGlows[index].get()) glow->SetActive(true);
  };
  for (int r : lines.rows) show(static_cast<std::size_t>(r));
  // Columns follow the rows in lineGlows, so column 3 lights entry 13.
  for (int c : lines.columns) show(static_cast<std::size_t>(matrixHeight + c));
}

// Empties the board for a new game but keeps the background cells and the line glows, which do not
// depend on the game.
void Board::Reset() {
  for (auto& column : matrixFill)
    for (Ref<Tile>& cell : column) {
      if (cell) engine().Destroy(cell->gameObject());
      cell.reset();
    }
  highlightedTiles.clear();
  // The deal falls between the controller's BeginReplay and the new tray, the same order as in
  // GameController::Start. Keep it there, so that a restarted game draws in the same sequence as a
  // first one.
  BlockRandomData::RandomShapeColors(gameMode);
  bombGenerateCount = 0;
}

void Board::UpdateSkin() {
  for (auto& column : matrixFill)
    for (Ref<Tile>& cell : column)
      if (cell) cell->UpdateSkin();
}

// The result is a copy: what the rules change in it does not reach the tiles, so callers carry the
// outcome over to matrixFill themselves. Free cells keep the default value, and a cell without a
// bomb reports a count of 0 whatever its tile holds.
GridCells Board::RuleCells() const {
  GridCells cells{};
  for (int c = 0; c < matrixWidth; ++c)
    for (int r = 0; r < matrixHeight; ++r)
      if (const Tile* tile = matrixFill[c][r].get())
        cells[c][r] = GridCell{true, tile->shapeName, tile->isHaveBomb, tile->isHaveBomb ? tile->bombCount : 0};
  return cells;
}

FitRules::Occupancy Board::Occupancy() const {
  FitRules::Occupancy filled{};
  for (int c = 0; c < matrixWidth; ++c)
    for (int r = 0; r < matrixHeight; ++r) filled[c][r] = static_cast<bool>(matrixFill[c][r]);
  return filled;
}

// The bounds test stands first so that matrixFill is never indexed off the board.
bool Board::CheckTileIsEmpty(int i, int j) const { return FitRules::OnBoard(i, j) && !matrixFill[i][j]; }

// Takes a cell over from its piece: the object now hangs under the board and no longer depends on
// the piece that CompleteTurn removes. A tile already at this index would simply be replaced in
// matrixFill, so SetSelectedBlock tests the fit beforehand.
void Board::SetTileSelected(Tile& tile, int i, int j) {
  if (!FitRules::OnBoard(i, j)) return;
  matrixFill[i][j] = Ref<Tile>(tile.gameObject().handle(), &tile);
  GameObject& cell = tile.gameObject();
  cell.SetParent(&gameObject(), true);
  if (auto* sprite = cell.GetComponent<SpriteRenderer>()) sprite->sortingLayer = "BoardFill";
  // Snaps the cell to the exact grid position, as a piece is rarely let go precisely over it.
  if (GameObject* background = matrix[i][j].get()) cell.setPosition(background->position());
}

CellIndex Board::GetTopLeftIndexOfBlock(const Block& block) const {
  const GameObject* firstCell = matrix[0][0].get();
  // A board that is not built yet answers with an index off the board, which the fit tests turn
  // down.
  if (!firstCell) return {-1, -1};
  const Vec3 origin = firstCell->position();
  // Steps are measured from centre to centre, cell plus gap; the cell size alone would drift
  // further off with each column and row.
  return FitRules::TopLeftIndex(block.getTopLeftTileRect().center(), {origin.x, origin.y}, tileWidth + padding,
                                tileHeight + padding);
}

bool Board::CheckBlockCanFillInBoardWithIndex(const Block* block, CellIndex topLeftIndex) const {
  return block && FitRules::FitsAt(Occupancy(), block->CellMask(), topLeftIndex);
}

bool Board::CheckMatrixCanFillInBoardWithIndex(const ShapeMatrix* shape, CellIndex topLeftIndex) const {
  return shape && FitRules::FitsAt(Occupancy(), *shape, topLeftIndex);
}

bool Board::CheckBlockCanFillInBoard(const Block* block) const {
  return block && CheckBlockCanFillInBoardWithIndex(block, GetTopLeftIndexOfBlock(*block));
}

// Looks for a place anywhere on the board, while the tests above ask about one given index.
bool Board::CheckMatrixCanFillInBoard(const ShapeMatrix& shape) const {
  return FitRules::FirstFit(Occupancy(), shape).has_value();
}

bool Board::CheckBlockIsValid(const Block* block, bool highlight) {
  const bool ok = CheckBlockCanFillInBoard(block);
  if (highlight) {
    // The old highlight goes even when the piece no longer fits, so nothing stays lit after it is
    // dragged away. `ok` also implies a piece that is not null, which makes the dereference below
    // valid.
    ClearHighlightedTiles();
    if (ok) HighlightForSelectedBlock(*block);
  }
  return ok;
}

void Board::HighlightForSelectedBlock(const Block& block) {
  const CellIndex at = GetTopLeftIndexOfBlock(block);
  // This only forgets the old cells and does not recolour them. Call ClearHighlightedTiles first,
  // as CheckBlockIsValid does.
  highlightedTiles.clear();
  for (int x = 0; x < block.width(); ++x)
    for (int y = 0; y < block.height(); ++y) {
      const int c = at.column + x, r = at.row + y;
      if (!block.matrix[x][y] || !FitRules::OnBoard(c, r)) continue;
      GameObject* background = matrix[c][r].get();
      if (!background) continue;
      if (auto* sprite = background->GetComponent<SpriteRenderer>()) sprite->color = colorTileHighlighted;
      highlightedTiles.push_back(matrix[c][r]);
    }
  ShowLineGlows(block, at);
}

void Board::ClearHighlightedTiles() {
  for (const ObjectHandle& handle : highlightedTiles)
    if (GameObject* background = handle.get())
      if (auto* sprite = background->GetComponent<SpriteRenderer>()) sprite->color = colorTileNormal;
  highlightedTiles.clear();
  // Which glows are lit is not remembered, so all of them are switched off.
  for (const ObjectHandle& handle : lineGlows)
    if (GameObject* glow = handle.get()) glow->SetActive(false);
}

int Board::SetSelectedBlock(Block& block) { return SetSelectedBlock(block, GetTopLeftIndexOfBlock(block)); }

int Board::SetSelectedBlock(Block& block, CellIndex at) {
  // The test comes before any change: a piece that does not fit leaves cells, highlight, countdown
  // and bomb counter as they were.
  if (!FitRules::FitsAt(Occupancy(), block.CellMask(), at)) return 0;
  ClearHighlightedTiles();
  const int cells = block.getPointScrored();
  for (int x = 0; x < block.width(); ++x)
    for (int y = 0; y < block.height(); ++y)
      if (GameObject* cell = block.matrix[x][y].get())
        if (auto* tile = cell->GetComponent<Tile>()) SetTileSelected(*tile, at.column + x, at.row + y);

  // Cleared cells leave the board before the countdown, so a bomb on a completed line is defused
  // rather than counted down, and a new bomb lands on a cell that stays.
  const int bonus = CheckFillRowsAndColumns(block, at);
  engine().notifications().Post(Tile::kCountdownNotification, this);
  // Runs after the countdown is posted, so a bomb armed by this placement is not yet there to lose
  // a count.
  if (gameMode == GameMode::Bomb) StepBombCounter();
  return cells + bonus;
}

// The answer is a piece that can still be played, which the controller keeps as its hint. An empty
// result means that nothing fits, or that no tray is set.
Ref<Block> Board::CheckGameOver() const {
  if (!blockList) return {};
  const auto& pieces = blockList->listBlocks;
  std::vector<ShapeMatrix> masks;
  masks.reserve(pieces.size());
  // An empty slot still gets an entry, so that the index of a mask equals its slot in the tray.
  for (const Ref<Block>& piece : pieces) masks.push_back(piece ? piece->CellMask() : ShapeMatrix());
  // The pointers lead into `masks`, so they are taken only once that vector is complete; growing
  // it later could leave them dangling.
  std::vector<const ShapeMatrix*> tray;
  for (std::size_t i = 0; i < pieces.size(); ++i) tray.push_back(pieces[i] ? &masks[i] : nullptr);
  const auto slot = FitRules::FirstFittingPiece(Occupancy(), tray);
  return slot ? pieces[*slot] : Ref<Block>();
}

int Board::CheckFillRowsAndColumns(const Block& block) {
  return CheckFillRowsAndColumns(block, GetTopLeftIndexOfBlock(block));
}

int Board::CheckFillRowsAndColumns(const Block& block, CellIndex at) {
  // The rules clear this copy and report the lines and the bomb sum; the loops below then do the
  // same to the real tiles.
  GridCells cells = RuleCells();
  const GridRules::Cleared cleared = GridRules::ClearFullLines(cells, at, block.width(), block.height());
  // Column cells stay on the board until the rows are done, so a crossing cell is cleared twice.
  for (int c : cleared.lines.columns)
    for (int r = 0; r < matrixHeight; ++r) ClearTile(c, r, std::abs(r - at.row), matrixHeight);
  for (int r : cleared.lines.rows)
    for (int c = 0; c < matrixWidth; ++c) {
      // The distance counts from the piece's left column. With the piece at column 3, columns 1
      // and 5 both have distance 2 and get the same delay.
      ClearTile(c, r, std::abs(c - at.column), matrixWidth);
      matrixFill[c][r].reset();
    }
  for (int c : cleared.lines.columns)
    for (int r = 0; r < matrixHeight; ++r) matrixFill[c][r].reset();
  PlayFillLineSoundWithNumLines(cleared.lines.count());
  // The placed cells are passed as 0 because SetSelectedBlock adds them itself; otherwise they
  // would score twice.
  return ScoreRules::PlacementScore(0, cleared.lines.count(), cleared.bombSum);
}

// Starts the vanishing but leaves matrixFill alone. The caller frees the entry, which lets a
// crossing cell be found for both of its lines.
void Board::ClearTile(int i, int j, int distance, int lineLength) {
  Tile* tile = matrixFill[i][j].get();
  if (!tile) return;
  GameObject& cell = tile->gameObject();
  tile->SetRemoved();
  // The completion runs later, when the cell may be gone already, so it is given a handle and not
  // a pointer.
  const ClearedTile param{i, j, cell.handle()};
  CellVanish::Shrink(cell, LineRules::ShrinkDelay(distance, lineLength), LineRules::ShrinkDuration(lineLength),
                     gameObject().handle(), [this, param] { TileScaleToComplete(param); });
  CellVanish::Burst(particleExplosionPrefab, cell, &gameObject(), LineRules::BurstDelay(distance, lineLength),
                    kBurstLinger);
}

void Board::TileScaleToComplete(const ClearedTile& param) {
  // A crossing cell completes twice; the second completion finds it gone.
  if (GameObject* cell = param.Tile.get()) engine().Destroy(*cell);
}

void Board::PlayFillLineSoundWithNumLines(int numLines) {
  // One layer on each of the board's two sources; a layer without clips leaves the other playing.
  // Which clip plays is a look: it draws from the effects' source, never from the game's.
  CollapseSounds::Play(numLines, audioSourceFill1.get(), audioSourceFill2.get(),
                       CollapseSounds::EmptyLayer::PlayTheOther, &Random::Effects());
}

void Board::StepBombCounter() {
  // The rules pick a cell in the copy, and the bomb is then armed on the real tile. The draw comes
  // from the shared source whose seed and offset the replay records, so its place in the order of
  // draws is part of the game.
  GridCells cells = RuleCells();
  if (const auto armed = GridRules::StepBombCounter(cells, bombGenerateCount, Random::Shared()))
    if (Ref<Tile> tile = matrixFill[armed->column][armed->row]) tile->SetHaveBomb();
}

// An empty board gives an empty result. This too uses the game's shared source, so an extra call
// can shift the draws that follow.
Ref<Tile> Board::RandomOneFilledTile() {
  const auto cell = GridRules::RandomOneFilledTile(RuleCells(), Random::Shared());
  return cell ? matrixFill[cell->column][cell->row] : Ref<Tile>();
}

void Board::Explose() {
  AudioManager::Play(&AudioManager::bombExploded);
  // The game ends only when the 1.5 second shake has completed, so the player sees the explosion
  // before the end screen.
  engine().animations().Animate(
      gameObject(), Animation::Shake({1, 1, 0}).Time(1.5f).OnComplete("GameOverByBombExplode", gameObject().handle(),
                                                                      [this] { GameOverByBombExplode(); }));
}

void Board::GameOverByBombExplode() {
  // A restart during the shake has already begun a new game, which the old bomb must not end.
  GameController* controller = GameController::sharedGameController;
  // BombWillExplode has set the state to GameOver and RestartGame sets it back to Playing, so the
  // state tells the two cases apart.
  if (controller && controller->gameState == GameState::GameOver) controller->GameOver(true);
}

}  // namespace gridfall
