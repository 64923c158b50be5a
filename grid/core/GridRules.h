// The grid game's turn as plain functions: the colour deal, the draw and the rescue, placing a piece
// with its lines, score and bombs, the magic hat and the game-over test. The scene and the replay
// verifier both play through these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grid/core/GridState.h"
#include "grid/core/LineRules.h"

namespace gridfall::GridRules {

inline constexpr int kTraySlots = 3;
inline constexpr int kRescueDraws = 10;
inline constexpr int kNewBombCount = 9;
inline constexpr int kPlacementsPerBomb = 5;
inline constexpr int kWarningCount = 3;

// Each run of seven shapes of `mode` gets a permutation of the seven colours.
void DealColours(GameMode mode, Random& random, std::vector<int>& colours);
// A random shape of `mode` in a random quarter turn, in the colour its shape has in this game; the
// small draw always yields the single cell.
GridPiece DrawPiece(GameMode mode, const std::vector<int>& colours, bool isSmall, Random& random);
// Hard tops the tray up to three after every placement; the others refill only an empty tray.
bool NeedsRefill(GameMode mode, int held);
// The pieces a refill adds after `tray` (missing pieces are none). In Classic and Bomb the rescue
// slot gets a piece that fits when nothing in the tray does; Hard draws the slot but has no rescue.
std::vector<GridPiece> Refill(GameMode mode, const FitRules::Occupancy& filled,
                              const std::vector<const ShapeMatrix*>& tray, const std::vector<int>& colours,
                              Random& random);

// A bomb's count after one placement, and what that means for the game.
struct Countdown {
  int count = 0;
  bool exploded = false;  // reached 0: the game ends with the bomb
  bool warns = false;     // reached the warning count just now
};
Countdown CountDown(int bombCount);

// The full lines among those a piece at `at`, `width` × `height`, spans, emptied; `bombSum` adds the
// counts left on their bombs, a crossing cell once per line.
struct Cleared {
  LineRules::FullLines lines;
  int bombSum = 0;
};
Cleared ClearFullLines(GridCells& cells, CellIndex at, int width, int height);
// Every bomb on the board counts down by one; true when one of them reached 0.
bool CountDownBombs(GridCells& cells);
// Bomb mode's counter after a placement: every fifth arms a new bomb, on the cell returned.
std::optional<CellIndex> StepBombCounter(GridCells& cells, int& bombGenerateCount, Random& random);

struct Placement {
  bool placed = false;
  int cells = 0;
  LineRules::FullLines lines;
  int bombSum = 0;  // counts left on cleared bombs; a crossing cell counts once per line
  int points = 0;
  bool exploded = false;
  std::optional<CellIndex> armed;  // the cell a fifth placement armed a new bomb on
};
// Puts `shape` with its top-left cell at `at` (nothing when it does not fit), clears the full lines
// it completed, counts every other bomb down, and in Bomb arms a new bomb every fifth placement.
Placement Place(GridCells& cells, const ShapeMatrix& shape, int colour, CellIndex at, GameMode mode,
                int& bombGenerateCount, Random& random);
// A filled cell without a bomb, drawn column then row until one is found; none when there is none.
std::optional<CellIndex> RandomOneFilledTile(const GridCells& cells, Random& random);

// The first piece of the tray, in slot order, that fits somewhere.
std::optional<int> FirstFittingPiece(const GridState& state);

// A move of a replayed game.
struct Move {
  enum class Kind : std::uint8_t { Place, Hat, Resume };
  Kind kind = Kind::Place;
  int slot = 0;
  CellIndex at{};
  int hats = 0;  // Resume: the magic hats the player holds on coming back
  friend bool operator==(const Move&, const Move&) = default;
};

// A new game: colours dealt and the tray filled, from the state's own draws.
void StartGame(GridState& state, GameMode mode, int hats);
// Plays one move; the reason why it is not legal, or none. A legal move may end the game.
std::optional<std::string> Play(GridState& state, const Move& move);

}  // namespace gridfall::GridRules
