// Reads the dump's board and tray and tries every piece at every cell, as the game's own search does.
#include "tests/e2e/GridBot.h"

#include <string>
#include <vector>

namespace gridfall::testing {

namespace {

using Grid = std::vector<std::string>;  // [row][column], '.' free

// The target is the place of the piece's top-left corner, which may itself be a blank; only '#'
// cells are tested.
bool Fits(const Grid& board, const Grid& piece, int column, int row) {
  for (int y = 0; y < static_cast<int>(piece.size()); ++y)
    for (int x = 0; x < static_cast<int>(piece[y].size()); ++x) {
      if (piece[y][x] != '#') continue;
      const int c = column + x, r = row + y;
      // The range checks must stay ahead of the board lookup, since the short circuit is what
      // keeps r and c within the ten by ten grid.
      if (c < 0 || r < 0 || c >= 10 || r >= 10 || board[r][c] != '.') return false;
    }
  return true;
}

// Takes the board by value to try the move on a copy. The piece is written without range checks,
// so call it only for a move that Fits has accepted.
bool CompletesLineThroughBomb(Grid board, const Grid& piece, int column, int row, const nlohmann::json& bombs) {
  for (int y = 0; y < static_cast<int>(piece.size()); ++y)
    for (int x = 0; x < static_cast<int>(piece[y].size()); ++x)
      if (piece[y][x] == '#') board[row + y][column + x] = '#';
  for (const auto& bomb : bombs) {
    const int c = bomb["c"], r = bomb["r"];
    bool rowFull = true, columnFull = true;
    for (int i = 0; i < 10; ++i) {
      rowFull = rowFull && board[r][i] != '.';
      columnFull = columnFull && board[i][c] != '.';
    }
    if (rowFull || columnFull) return true;
  }
  return false;
}

}  // namespace

std::optional<Move> FindMove(const nlohmann::json& dump, bool sparing) {
  const Grid board = dump["board"].get<Grid>();
  // Remembers the first move that fits but completes a line through a bomb. It is returned only
  // when the whole search finds nothing better, and stays empty when no piece fits.
  std::optional<Move> fallback;
  for (int slot = 0; slot < static_cast<int>(dump["tray"].size()); ++slot) {
    const Grid piece = dump["tray"][slot]["rows"].get<Grid>();
    for (int column = 0; column < 10; ++column)
      for (int row = 0; row < 10; ++row) {
        if (!Fits(board, piece, column, row)) continue;
        if (!sparing || !CompletesLineThroughBomb(board, piece, column, row, dump["bombs"]))
          return Move{slot, column, row};
        if (!fallback) fallback = Move{slot, column, row};
      }
  }
  return fallback;
}

}  // namespace gridfall::testing
