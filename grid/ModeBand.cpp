// Keeps the band's mode name and best score current; the best changes when a game ends.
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
  const int best = GameController::CurrentBestScore();
  if (best == shownBest_ || !textBest) return;
  shownBest_ = best;
  textBest->text = "BEST " + std::to_string(best);
}

}  // namespace gridfall
