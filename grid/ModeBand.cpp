// Keeps the band's mode name and best score current.
#include "grid/ModeBand.h"

#include "grid/GameController.h"
#include "platform/TextLabel.h"

namespace gridfall {

std::string ModeBand::ModeName() {
  switch (EffectiveMode(GameController::gameMode)) {
    case GameMode::Bomb: return "BOMB";
    case GameMode::Hard: return "HARD";
    default: return "CLASSIC";
  }
}

void ModeBand::Refresh() {
  if (textMode && textMode->text.empty()) textMode->text = ModeName();
  // The same best as the game's own label shows, which changes only when the game refreshes it.
  const std::string best = source ? source->text : std::to_string(GameController::CurrentBestScore());
  if (best == shownBest_ || !textBest) return;
  shownBest_ = best;
  textBest->text = "BEST " + best;
}

}  // namespace gridfall
