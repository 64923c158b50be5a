// The main menu: play (the mode choice), the falling-block game, leaderboards, skins, rate, day/night.
#pragma once

#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class CanvasMainMenu : public CanvasGame {
 public:
  static constexpr const char* kTumbleScene = Scenes::kMainTumbleGame;

  void ButtonPlay();
  void ButtonPlayTumble();
  // Signed in: the leaderboards at once; otherwise a sign-in first, and the leaderboards only on success.
  void ButtonLeader();
  // The same control for callers without a menu (the desktop key, the driver).
  static void ShowLeaderboards(Engine& engine);
  void ButtonSettings();
  // Hands the store page of the game to the host, to open outside the game.
  void ButtonRate();
  void ButtonToogleDayNight();

  // The main menu stays: back quits the app.
  void Back() override;
  bool BackQuits() const override { return true; }
};

}  // namespace gridfall
