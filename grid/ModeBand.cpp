// Keeps the band's mode name and best score current.
#include "grid/ModeBand.h"

#include "grid/GameController.h"
#include "platform/TextLabel.h"
#include "records/ModeTable.h"

namespace gridfall {

std::string ModeBand::ModeName() { return ModeTable::Of(GameController::gameMode).bandName; }

void ModeBand::Refresh() {
  if (textMode && textMode->text.empty()) textMode->text = ModeName();
  // The same best as the game's own label shows, which changes only when the game refreshes it.
  const std::string best = source ? source->text : std::to_string(GameController::CurrentBestScore());
  if (best == shownBest_ || !textBest) return;
  shownBest_ = best;
  textBest->text = "BEST " + best;
}

}  // namespace gridfall
