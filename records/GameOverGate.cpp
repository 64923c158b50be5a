// The game-over gate: shown only once the discard is on the disk, polled once a frame.
#include "records/GameOverGate.h"

#include <algorithm>

#include "records/SaveLoadProgress.h"

namespace gridfall {

namespace {
// The gates holding something back; main thread only, like the games that own them.
std::vector<GameOverGate*>& WaitingGates() {
  static std::vector<GameOverGate*> gates;
  return gates;
}
}  // namespace

GameOverGate::~GameOverGate() { Leave(); }

void GameOverGate::Close() { mark_ = SaveLoadProgress::SavesMark(); }

void GameOverGate::WhenSaved(std::function<void()> show) {
  if (!waiting() && SaveLoadProgress::SavedUpTo(mark_)) {
    show();
    return;
  }
  Hold(std::move(show));
}

void GameOverGate::Poll() {
  if (waiting() && SaveLoadProgress::SavedUpTo(mark_)) Release();
}

void GameOverGate::Cancel() {
  Leave();
  held_.clear();
}

bool GameOverGate::AnyWaiting() { return !WaitingGates().empty(); }

void GameOverGate::PollAll() {
  const std::vector<GameOverGate*> gates = WaitingGates();  // a release may end a gate's owner
  for (GameOverGate* gate : gates)
    if (std::find(WaitingGates().begin(), WaitingGates().end(), gate) != WaitingGates().end()) gate->Poll();
}

void GameOverGate::Hold(std::function<void()> show) {
  if (!waiting()) WaitingGates().push_back(this);
  held_.push_back(std::move(show));
}

// In the order they were held; one may hold another (it then waits for the next poll).
void GameOverGate::Release() {
  std::vector<std::function<void()>> shown;
  shown.swap(held_);
  Leave();
  for (const auto& show : shown) show();
}

void GameOverGate::Leave() {
  auto& gates = WaitingGates();
  gates.erase(std::remove(gates.begin(), gates.end(), this), gates.end());
}

}  // namespace gridfall
