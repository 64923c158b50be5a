// The grid game's turn, in the fixed order of its random draws.
#include "grid/core/GridRules.h"

#include "grid/core/ScoreRules.h"
#include "grid/core/ShapeCatalogue.h"

namespace gridfall {

FitRules::Occupancy GridState::Occupancy() const {
  FitRules::Occupancy filled{};
  for (int c = 0; c < FitRules::kColumns; ++c)
    for (int r = 0; r < FitRules::kRows; ++r) filled[c][r] = cells[c][r].filled;
  return filled;
}

namespace GridRules {

namespace {

constexpr int kColourCount = 7;

FitRules::Occupancy OccupancyOf(const GridCells& cells) {
  FitRules::Occupancy filled{};
  for (int c = 0; c < FitRules::kColumns; ++c)
    for (int r = 0; r < FitRules::kRows; ++r) filled[c][r] = cells[c][r].filled;
  return filled;
}

int CellCount(const ShapeMatrix& shape) {
  int count = 0;
  for (std::int32_t value : shape.Values()) count += value != 0;
  return count;
}

std::vector<const ShapeMatrix*> ShapesOf(const std::vector<GridPiece>& tray) {
  std::vector<const ShapeMatrix*> shapes;
  for (const GridPiece& piece : tray) shapes.push_back(piece.shape.get());
  return shapes;
}

}  // namespace

void DealColours(GameMode mode, Random& random, std::vector<int>& colours) {
  const int shapeCount = static_cast<int>(ShapeCatalogue::Get().ShapesOf(mode).size());
  colours.clear();
  std::vector<int> bag;
  auto fill = [&bag] {
    for (int colour = 0; colour < kColourCount; ++colour) bag.push_back(colour);
  };
  fill();
  for (int shape = 0; shape < shapeCount; ++shape) {
    const int k = random.Range(0, static_cast<int>(bag.size()));
    colours.push_back(bag[k]);
    bag.erase(bag.begin() + k);
    if (bag.empty()) fill();
  }
}

GridPiece DrawPiece(GameMode mode, const std::vector<int>& colours, bool isSmall, Random& random) {
  const auto& shapes = ShapeCatalogue::Get().ShapesOf(mode);
  const int shape = isSmall ? 0 : random.Range(0, static_cast<int>(shapes.size()));
  // A deal made for the other catalogue is shorter than Hard's; colour 0 keeps such a draw valid.
  const int colour = shape < static_cast<int>(colours.size()) ? colours[shape] : 0;
  const int rotation = random.Range(0, 4);
  return {ShapeCatalogue::Rotated(rotation, shapes[shape]), colour};
}

bool NeedsRefill(GameMode mode, int held) {
  return EffectiveMode(mode) == GameMode::Hard ? held < kTraySlots : held == 0;
}

std::vector<GridPiece> Refill(GameMode mode, const FitRules::Occupancy& filled,
                              const std::vector<const ShapeMatrix*>& tray, const std::vector<int>& colours,
                              Random& random) {
  std::vector<GridPiece> added;
  const int held = static_cast<int>(tray.size());
  if (!NeedsRefill(mode, held)) return added;
  const bool hard = EffectiveMode(mode) == GameMode::Hard;
  std::vector<const ShapeMatrix*> shapes = tray;
  // The rescue slot is drawn in every mode, so Hard consumes the same numbers.
  const int rescueSlot = random.Range(0, kTraySlots);
  for (int i = 0; i < kTraySlots - held; ++i) {
    GridPiece piece;
    // Pieces added earlier in this refill are in the tray when the rescue test runs.
    if (i == rescueSlot && !hard && !FitRules::FirstFittingPiece(filled, shapes)) {
      bool found = false;
      for (int draw = 0; draw < kRescueDraws && !found; ++draw) {
        piece = DrawPiece(mode, colours, false, random);
        found = FitRules::FirstFit(filled, *piece.shape).has_value();
      }
      // The single cell is taken untested: on a full board nothing fits and the game ends anyway.
      if (!found) piece = DrawPiece(mode, colours, true, random);
    } else {
      piece = DrawPiece(mode, colours, false, random);
    }
    added.push_back(piece);
    shapes.push_back(added.back().shape.get());
  }
  return added;
}

Countdown CountDown(int bombCount) {
  Countdown next;
  next.count = bombCount - 1;
  next.exploded = next.count == 0;
  next.warns = next.count == kWarningCount;
  return next;
}

std::optional<CellIndex> RandomOneFilledTile(const GridCells& cells, Random& random) {
  bool anyCandidate = false;
  for (const auto& column : cells)
    for (const GridCell& cell : column) anyCandidate = anyCandidate || (cell.filled && !cell.bomb);
  if (!anyCandidate) return std::nullopt;
  for (;;) {
    const int c = random.Range(0, FitRules::kColumns);
    const int r = random.Range(0, FitRules::kRows);
    if (cells[c][r].filled && !cells[c][r].bomb) return CellIndex{c, r};
  }
}

Cleared ClearFullLines(GridCells& cells, CellIndex at, int width, int height) {
  Cleared cleared;
  // Column cells stay on the board until the rows are done, so a crossing cell counts for both.
  cleared.lines = LineRules::FindFullLines(OccupancyOf(cells), at, width, height);
  for (int c : cleared.lines.columns)
    for (int r = 0; r < FitRules::kRows; ++r) cleared.bombSum += cells[c][r].bombCount;
  for (int r : cleared.lines.rows)
    for (int c = 0; c < FitRules::kColumns; ++c) {
      cleared.bombSum += cells[c][r].bombCount;
      cells[c][r] = GridCell{};
    }
  for (int c : cleared.lines.columns)
    for (int r = 0; r < FitRules::kRows; ++r) cells[c][r] = GridCell{};
  return cleared;
}

bool CountDownBombs(GridCells& cells) {
  bool exploded = false;
  for (auto& column : cells)
    for (GridCell& cell : column)
      if (cell.filled && cell.bomb) {
        const Countdown next = CountDown(cell.bombCount);
        cell.bombCount = next.count;
        exploded = exploded || next.exploded;
      }
  return exploded;
}

std::optional<CellIndex> StepBombCounter(GridCells& cells, int& bombGenerateCount, Random& random) {
  bombGenerateCount += 1;
  if (bombGenerateCount < kPlacementsPerBomb) return std::nullopt;
  bombGenerateCount = 0;
  // With no filled cell free of a bomb there is nothing to arm this time.
  const std::optional<CellIndex> armed = RandomOneFilledTile(cells, random);
  if (armed) {
    cells[armed->column][armed->row].bomb = true;
    cells[armed->column][armed->row].bombCount = kNewBombCount;
  }
  return armed;
}

Placement Place(GridCells& cells, const ShapeMatrix& shape, int colour, CellIndex at, GameMode mode,
                int& bombGenerateCount, Random& random) {
  Placement result;
  if (!FitRules::FitsAt(OccupancyOf(cells), shape, at)) return result;
  result.placed = true;
  result.cells = CellCount(shape);
  for (int x = 0; x < shape.Width(); ++x)
    for (int y = 0; y < shape.Height(); ++y)
      if (shape.At(x, y)) cells[at.column + x][at.row + y] = GridCell{true, colour, false, 0};

  const Cleared cleared = ClearFullLines(cells, at, shape.Width(), shape.Height());
  result.lines = cleared.lines;
  result.bombSum = cleared.bombSum;
  // Cleared cells are gone before the countdown: a bomb on a completed line is defused, not counted.
  result.exploded = CountDownBombs(cells);
  if (EffectiveMode(mode) == GameMode::Bomb) result.armed = StepBombCounter(cells, bombGenerateCount, random);
  result.points = ScoreRules::PlacementScore(result.cells, result.lines.count(), result.bombSum);
  return result;
}

std::optional<int> FirstFittingPiece(const GridState& state) {
  return FitRules::FirstFittingPiece(state.Occupancy(), ShapesOf(state.tray));
}

void StartGame(GridState& state, GameMode mode, int hats) {
  state.mode = mode;
  state.hats = hats;
  DealColours(mode, state.random, state.colours);
  state.tray = Refill(mode, state.Occupancy(), {}, state.colours, state.random);
  state.over = !FirstFittingPiece(state);
}

std::optional<std::string> Play(GridState& state, const Move& move) {
  if (state.over) return std::string("a move after the game could not go on");
  if (move.kind == Move::Kind::Resume) {
    // A resumed game deals its colours again; the saved cells and pieces keep theirs. The player may
    // have earned or spent hats in other games meanwhile.
    state.hats = move.hats;
    DealColours(state.mode, state.random, state.colours);
    state.over = !FirstFittingPiece(state);
    return std::nullopt;
  }
  if (move.slot < 0 || move.slot >= static_cast<int>(state.tray.size()))
    return "no piece in tray slot " + std::to_string(move.slot);
  if (move.kind == Move::Kind::Hat) {
    if (state.hats < 1) return std::string("a magic hat used with none left");
    state.hats -= 1;
    state.tray[move.slot] = DrawPiece(state.mode, state.colours, true, state.random);
  } else {
    const GridPiece piece = state.tray[move.slot];
    const Placement placement =
        Place(state.cells, *piece.shape, piece.colour, move.at, state.mode, state.bombGenerateCount, state.random);
    if (!placement.placed)
      return "the piece in slot " + std::to_string(move.slot) + " does not fit at column " +
             std::to_string(move.at.column) + ", row " + std::to_string(move.at.row);
    state.placements += 1;
    state.pointsScored = ScoreRules::SaturatingAdd(state.pointsScored, placement.points);
    if (const auto thousands = ScoreRules::HatAward(state.pointsScored, state.currentNumHatAdded)) {
      state.currentNumHatAdded = *thousands;
      state.hats = ScoreRules::SaturatingAdd(state.hats, 1);
    }
    state.tray.erase(state.tray.begin() + move.slot);
    if (placement.exploded) {
      state.over = true;
      state.bombExploded = true;
    }
    // The tray refills even after a bomb went off, as the scene's does.
    for (GridPiece& added : Refill(state.mode, state.Occupancy(), ShapesOf(state.tray), state.colours, state.random))
      state.tray.push_back(std::move(added));
  }
  if (!state.over) state.over = !FirstFittingPiece(state);
  return std::nullopt;
}

}  // namespace GridRules
}  // namespace gridfall
