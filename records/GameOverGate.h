// Holds back what shows a game's end (its screen, its sound, its report) until the ended game's
// discard is on the disk, without a frame ever waiting for the disk.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace gridfall {

// A game over asks for the discard, then `Close`s the gate; what it hands to `WhenSaved` runs at
// once if every save asked so far is on the disk, else at the first `Poll` (one a frame) that finds
// them there. So a kill at any moment after the end is shown finds the game gone, and the frame that
// ends a game only queues its save.
class GameOverGate {
 public:
  GameOverGate() = default;
  ~GameOverGate();
  GameOverGate(const GameOverGate&) = delete;
  GameOverGate& operator=(const GameOverGate&) = delete;

  // Marks the saves asked so far (the discard among them) as the ones to wait for.
  void Close();
  void WhenSaved(std::function<void()> show);
  void Poll();
  // Drops what is held back: the game it belonged to has been replaced by a new one.
  void Cancel();
  bool waiting() const { return !held_.empty(); }

  // Whether any gate in the process holds something back, and the polls of them all: the script
  // driver finishes the saves after a frame that left one waiting and polls, so a script sees the
  // end after the same frame whatever the disk's pace.
  static bool AnyWaiting();
  static void PollAll();

 private:
  void Hold(std::function<void()> show);
  void Release();
  void Leave();  // off the list of waiting gates

  std::uint64_t mark_ = 0;
  std::vector<std::function<void()>> held_;
};

}  // namespace gridfall
