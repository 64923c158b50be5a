// The game the screens serve now; cleared with the rest of the process-wide state.
#include "presentation/screens/ScreenGame.h"

#include "platform/ProcessState.h"

namespace gridfall {

std::string ScreenGame::BestScoreText(const ScreenGame& game) {
  return (game.ScreenBeatBest() ? "New best! " : "Best ") + std::to_string(game.ScreenBest());
}

namespace {
[[maybe_unused]] const bool registered = ProcessState::AddReset([] { ScreenGame::SetCurrent(nullptr); });
}  // namespace

ScreenGame* ScreenGame::current_ = nullptr;

ScreenGame* ScreenGame::Current() { return current_; }

void ScreenGame::SetCurrent(ScreenGame* game) { current_ = game; }

void ScreenGame::Withdraw(ScreenGame* game) {
  if (current_ == game) current_ = nullptr;
}

}  // namespace gridfall
