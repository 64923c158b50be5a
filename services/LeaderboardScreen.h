// The leaderboard screen of both providers: a tab per grid mode (the daily tab with today's and
// yesterday's boards), ten rows, the mark of unverified deals, a footer, close.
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

  static constexpr const char* kUnticketedMark = " *";
  static constexpr const char* kUnticketedLegend = "* unverified deal";

  std::vector<Ref<Image>> tabs;     // one per mode, in the mode table's order
  std::vector<Ref<Image>> dayTabs;  // Today, Yesterday: shown on the daily tab only
  Ref<TextLabel> textLegend;        // the mark's meaning, shown while a marked row is in view
  std::vector<Ref<TextLabel>> rowRanks, rowNames, rowScores;
  Ref<TextLabel> textStatus;  // "Loading...", "No games yet", or why nothing shows
  Ref<TextLabel> textFooter;

  int selectedTab = 0;
  bool showsYesterday = false;  // the daily tab's day
  std::shared_ptr<LeaderboardSource> source;
  // What the screen shows now, for the automation driver's dump.
  LeaderboardPage shown;

  // Opens the screen over the current scene with the pages of `source`.
  static LeaderboardScreen* Open(Engine& engine, std::shared_ptr<LeaderboardSource> source);

  void ButtonTab(int tab);
  void ButtonDay(bool yesterday);
  // The board the tab in view shows: a mode's board, or the daily board of today or yesterday (UTC).
  std::string ShownBoard() const;
  void ButtonClose() { HidePanelMain(); }

 protected:
  void Start() override;

 private:
  void Show(const LeaderboardPage& page);
  std::uint64_t fetches_ = 0;  // a late page of a tab the player has left is dropped
};

}  // namespace gridfall
