// Line clearing through real placements: the scores of the line bonus table, the crossing cell that
// is cleared twice, the wave that removes the cells, and the line-clear sound.
#include "tests/grid/GridFixture.h"

namespace gridfall {

namespace {

// One board setup, the piece dropped on it and the result expected. points is the whole score
// after the drop: the piece's own cells plus the line bonus.
struct ClearCase {
  const char* name;
  std::vector<CellIndex> filled;
  ShapeMatrixPtr shape;
  CellIndex at;
  int points;
  int cellsLeft;
  int bursts;  // one per clearing of a cell, so a crossing cell counts twice
};

// Columns fromColumn up to but not including toColumn, so the default of 10 runs to the right
// edge. Row(0, 0, 7) gives columns 0 to 6 and leaves three cells open.
std::vector<CellIndex> Row(int row, int fromColumn, int toColumn = 10) {
  std::vector<CellIndex> cells;
  for (int c = fromColumn; c < toColumn; ++c) cells.push_back({c, row});
  return cells;
}
std::vector<CellIndex> Column(int column, int fromRow) {
  std::vector<CellIndex> cells;
  for (int r = fromRow; r < 10; ++r) cells.push_back({column, r});
  return cells;
}
std::vector<CellIndex> Join(std::vector<std::vector<CellIndex>> parts) {
  std::vector<CellIndex> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Destroyed objects can still be in the creation-order list, so they are skipped here.
int CountNamed(const Engine& engine, const std::string& name) {
  int count = 0;
  for (const GameObject* object : engine.objects().objectsInCreationOrder())
    count += !object->destroyed() && object->name() == name ? 1 : 0;
  return count;
}

}  // namespace

TEST_F(GridTest, PlacementsScoreTheirCellsAndTheLineBonus) {
  StartGame(GameMode::Classic);
  // Column 1 lacks only row 0 and row 1 lacks only column 0. The crossing cell {1, 1} comes from
  // Column alone, because Row starts at column 2.
  std::vector<CellIndex> crossing = Join({Column(1, 1), Row(1, 2)});
  // The square scores 9 cells plus 210 for six lines, 219. Its six lines hold 60 cells but only 51
  // different ones, as the nine under the square each lie in a row and a column.
  const ClearCase cases[] = {
      {"3-cell bar completes a row", Row(0, 0, 7), Turned(2, 2), {7, 0}, 13, 0, 10},
      {"square completes three rows and three columns",
       Join({Row(0, 3), Row(1, 3), Row(2, 3), Column(0, 3), Column(1, 3), Column(2, 3)}),
       Shape(7),
       {0, 0},
       219,
       0,
       60},
      {"bar of five completes its column and five rows",
       Join({Column(0, 5), Row(0, 1), Row(1, 1), Row(2, 1), Row(3, 1), Row(4, 1)}),
       Shape(4),
       {0, 0},
       215,
       0,
       60},
      {"a row and a column that cross", crossing, Shape(5), {0, 0}, 33, 1, 20},
      {"no line", {}, Shape(8), {4, 4}, 4, 4, 0},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    game().RestartGame();
    // The two spare single cells keep the tray from running empty, so the drop does not bring a
    // refill.
    SetTray({c.shape, Shape(0), Shape(0)});
    for (CellIndex cell : c.filled) Fill(cell.column, cell.row);
    backend.recordedAudio().Clear();

    // Score, filled count and bursts are read with no time passing: the board counts cells as
    // cleared before their tiles have gone.
    Place(0, c.at.column, c.at.row);
    EXPECT_EQ(game().pointsScored, c.points);
    EXPECT_EQ(FilledCount(), c.cellsLeft);
    EXPECT_EQ(CountNamed(*engine, "ParticleExplosion"), c.bursts);
    int lineSounds = 0;
    for (const auto& played : backend.recordedAudio().played()) lineSounds += played.sourceName == "Board" ? 1 : 0;
    // Two sounds from the board per clearing placement, whether it completes one line or six.
    EXPECT_EQ(lineSounds, c.bursts > 0 ? 2 : 0);

    // The wave is over within half a second: every cleared cell object is gone.
    Seconds(0.6f);
    int cellsDrawn = 0;
    for (const GameObject* object : engine->objects().objectsInCreationOrder())
      if (!object->destroyed() && object->parent() == &board().gameObject() && object->GetComponent<Tile>() &&
          object->name().rfind("Tile Bgr", 0) != 0)
        ++cellsDrawn;
    EXPECT_EQ(cellsDrawn, c.cellsLeft);
    Seconds(0.5f);  // the last bursts go too
  }
}

TEST_F(GridTest, LinesClearSilentlyWithSoundOff) {
  StartGame(GameMode::Classic);
  record().isSoundOff = true;
  SetTray({Shape(0), Shape(0), Shape(0)});
  for (int c = 1; c < 10; ++c) Fill(c, 0);
  backend.recordedAudio().Clear();
  Place(0, 0, 0);
  // One cell plus 10 for the line. Without this check the silence below would also pass if no line
  // had cleared.
  EXPECT_EQ(game().pointsScored, 11);
  for (const auto& played : backend.recordedAudio().played()) EXPECT_NE(played.sourceName, "Board");
}

}  // namespace gridfall
