// What the pause and game-over screens need of the game they serve; each game's controller implements it.
#pragma once

#include <string>

namespace gridfall {

// The screens call these and know no game. A game's controller makes itself the current one in
// its start step and withdraws in its destruction, so a screen never calls a game that is gone.
class ScreenGame {
 public:
  virtual ~ScreenGame() = default;

  // The points the game-over count-up ends on.
  virtual int ScreenPoints() const = 0;
  // The best score of the game's mode, and whether the game that just ended raised it.
  virtual int ScreenBest() const { return 0; }
  virtual bool ScreenBeatBest() const { return false; }
  // The game-over screens' line under the final score: "Best 120", or "New best! 150".
  static std::string BestScoreText(const ScreenGame& game);
  // The pause screen has finished hiding: play goes on.
  virtual void ResumeFromPause() = 0;
  // Restart from a pause or game-over screen.
  virtual void RestartFromScreen() = 0;
  // Home from the pause screen: whatever the game must save before the main menu loads.
  virtual void SaveBeforeHome() = 0;
  // Esc or the back button during play: pause if the game is running; false when it is not.
  virtual bool PauseFromBack() { return false; }

  // The game the screens serve now, or nullptr.
  static ScreenGame* Current();
  static void SetCurrent(ScreenGame* game);
  // Withdraws `game` only if it is still the current one.
  static void Withdraw(ScreenGame* game);

 private:
  static ScreenGame* current_;
};

}  // namespace gridfall
