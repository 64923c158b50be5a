// The mode choice: Classic, Bomb, Hard or Daily sets the mode once the screen has closed and opens the grid
// game; closing without a choice leaves the menu as it was.
#pragma once

#include <functional>

#include "presentation/screens/CanvasGame.h"
#include "records/GameMode.h"

namespace gridfall {

class CanvasNewGame : public CanvasGame {
 public:
  GameMode gameMode = GameMode::None;
  // Makes the chosen mode the process-wide current one (GameController.gameMode); set by the template,
  // since the screens know no game.
  std::function<void(GameMode)> setCurrentMode;

  void ButtonClassic() { Choose(GameMode::Classic); }
  void ButtonBombMode() { Choose(GameMode::Bomb); }
  void ButtonHardMode() { Choose(GameMode::Hard); }
  void ButtonDaily() { Choose(GameMode::Daily); }
  void DidHidePanelMain() override;

 protected:
  // The deals of the games on offer are asked for while the player chooses.
  void Start() override;

 private:
  void Choose(GameMode mode);
};

}  // namespace gridfall
