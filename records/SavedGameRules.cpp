// Range checks of saved games: a tampered or damaged value must not reach a sprite table or a counter.
#include "records/SavedGameRules.h"

#include <limits>

namespace gridfall {

namespace {

bool IsColour(std::int32_t colour) { return colour >= 0 && colour < SavedGameRules::kColourCount; }

// Any value above 0 is a cell; a piece without one could never be placed nor end the game.
bool HasACell(const IntMatrix& shape) {
  for (std::int32_t value : shape.Values())
    if (value > 0) return true;
  return false;
}

template <typename Cells>
bool CellsAreColoured(const Cells& cells, int maximumBombCount) {
  for (const auto& line : cells)
    for (const auto& tile : line)
      if (tile && (!IsColour(tile->shapeColorName) || tile->bombCount < 0 || tile->bombCount > maximumBombCount))
        return false;
  return true;
}

}  // namespace

bool SavedGameRules::IsPlayable(const GameProgressGrid& save) {
  // A score no game reaches, or one that the next placement would push past the int32 limit.
  constexpr std::int32_t kHighestScore = std::numeric_limits<std::int32_t>::max() - kMostPointsOfOnePlacement;
  if (save.pointsScored < 0 || save.pointsScored > kHighestScore) return false;
  if (save.bombGenerateCount < 0 || save.bombGenerateCount >= kPlacementsPerBomb) return false;
  for (const BlockData& piece : save.blockList)
    if (!IsColour(piece.blockColor) || !piece.matrix || !HasACell(*piece.matrix)) return false;
  return CellsAreColoured(save.matrix, kMaximumBombCount);
}

bool SavedGameRules::IsPlayable(const GameProgressTumble& save) {
  if (save.pointsScored < 0 || save.rowsCleared < 0) return false;
  return CellsAreColoured(save.matrix, 0);
}

void SavedGameRules::DropUnplayable(ProgressData& record) {
  for (auto* save : {&record.progressClassic, &record.progressBomb, &record.progressHard})
    if (*save && !IsPlayable(**save)) save->reset();
  if (record.progressTumble && !IsPlayable(*record.progressTumble)) record.progressTumble.reset();
}

}  // namespace gridfall
