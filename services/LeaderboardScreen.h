// The leaderboard screen of both providers: tabs for the three grid modes, ten rows, a footer, close.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ObjectHandle.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGame.h"
#include "services/LeaderboardPage.h"

namespace gridfall {

class Image;
class TextLabel;

class LeaderboardScreen : public CanvasGame {
 public:
  static constexpr const char* resourcePath = Prefabs::kCanvasLeaderboard;
  static constexpr int kRows = 10;

  std::vector<Ref<Image>> tabs;  // Classic, Bomb, Hard
  std::vector<Ref<TextLabel>> rowRanks, rowNames, rowScores;
  Ref<TextLabel> textStatus;  // "Loading...", "No games yet", or why nothing shows
  Ref<TextLabel> textFooter;

  int selectedTab = 0;
  std::shared_ptr<LeaderboardSource> source;
  // What the screen shows now, for the automation driver's dump.
  LeaderboardPage shown;

  // Opens the screen over the current scene with the pages of `source`.
  static LeaderboardScreen* Open(Engine& engine, std::shared_ptr<LeaderboardSource> source);

  void ButtonTab(int tab);
  void ButtonClose() { HidePanelMain(); }

 protected:
  void Start() override;

 private:
  void Show(const LeaderboardPage& page);
  std::uint64_t fetches_ = 0;  // a late page of a tab the player has left is dropped
};

}  // namespace gridfall
