// What the shared screens, the desktop keys and the driver's dump ask of a game; each game implements it once.
#pragma once

#include <string>

#include "presentation/screens/DumpValue.h"

namespace gridfall {

class Input;

// The shared code calls these and knows no game: it never asks which game runs. A game's controller
// makes itself the current one in its start step and withdraws in its destruction, so nothing calls
// a game that is gone.
class ScreenGame {
 public:
  virtual ~ScreenGame() = default;

  // The points the pause screen shows and the game-over count-up ends on.
  virtual int ScreenPoints() const = 0;
  // The pause screen holds the game.
  virtual bool IsPaused() const = 0;
  // The game has ended; only a restart or home leads on.
  virtual bool IsOver() const = 0;
  // Esc, the back button or the pause key during play: pause if the game runs; false when it does not.
  virtual bool PauseFromBack() = 0;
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
  // The game-over screen's title (and its message panel's words); empty keeps the screen's own.
  virtual std::string GameOverTitle() const = 0;
  // The desktop keys of this game alone, in play (not while paused): its controls, the skin, the
  // switch to the other game, a restart once over.
  virtual void DesktopKeys(const Input& input) = 0;
  // The game's fields of the driver's state snapshot, after the fields every snapshot has.
  virtual void AddDumpFields(DumpValue::Object& fields) const = 0;
  // What the house card must not offer while this game runs: the grid mode (1 to 3), 0 for the
  // falling-block game.
  virtual int HouseCardGame() const = 0;

  // The game the screens serve now, or nullptr.
  static ScreenGame* Current();
  static void SetCurrent(ScreenGame* game);
  // Withdraws `game` only if it is still the current one.
  static void Withdraw(ScreenGame* game);

 private:
  static ScreenGame* current_;
};

}  // namespace gridfall
