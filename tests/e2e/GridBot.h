// A tiny player for end-to-end tests: finds where a tray piece fits on a dumped board.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace gridfall::testing {

struct Move {
  int slot = 0;
  int column = 0;
  int row = 0;
};

// The first fitting move in slot, column, row order; with `sparing` it avoids moves that complete a
// line through a bomb, and falls back to any fitting move when every move would.
std::optional<Move> FindMove(const nlohmann::json& dump, bool sparing = false);

}  // namespace gridfall::testing
