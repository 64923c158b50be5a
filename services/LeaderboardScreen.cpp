// Fills the rows from a provider's page; the tab in view is the one lit.
#include "services/LeaderboardScreen.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "records/DailyRecord.h"
#include "records/ModeTable.h"

namespace gridfall {

namespace {

// The lit tab is the buttons' deep orange, under which white reads at 5:1.
constexpr Color kTabLit{0.72f, 0.3f, 0.0f, 1};
constexpr Color kTabDim{0.3f, 0.33f, 0.45f, 1};
constexpr Color kRowText = Color::White();
constexpr Color kMineText{1.0f, 0.86f, 0.4f, 1};
constexpr Color kLegendText{0.72f, 0.74f, 0.82f, 1};

void SetText(const Ref<TextLabel>& label, const std::string& text, Color color = kRowText) {
  if (!label) return;
  label->text = text;
  label->color = color;
}

}  // namespace

LeaderboardScreen* LeaderboardScreen::Open(Engine& engine, std::shared_ptr<LeaderboardSource> source) {
  GameObject* object = engine.Instantiate(resourcePath);
  LeaderboardScreen* screen = object ? object->GetComponent<LeaderboardScreen>() : nullptr;
  if (screen) screen->source = std::move(source);
  return screen;
}

void LeaderboardScreen::Start() {
  CanvasGame::Start();
  // This makes the first fetch, so source and selectedTab have to be set before Start runs.
  ButtonTab(selectedTab);
}

std::string LeaderboardScreen::ShownBoard() const {
  // The index is not checked here: ButtonTab turns away a tab outside the table before it stores
  // it.
  const ModeFacts& mode = ModeTable::kModes[selectedTab];
  if (!mode.daily) return mode.leaderboard;
  const std::string today = DailyRecord::Today();
  return DailyRecord::BoardOf(showsYesterday ? DailyRecord::DayAfter(today, -1) : today);
}

void LeaderboardScreen::ButtonDay(bool yesterday) {
  showsYesterday = yesterday;
  ButtonTab(selectedTab);
}

void LeaderboardScreen::ButtonTab(int tab) {
  if (tab < 0 || tab >= ModeTable::kCount) return;
  selectedTab = tab;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
    if (tabs[i]) tabs[i]->color = i == tab ? kTabLit : kTabDim;
  const bool daily = ModeTable::kModes[tab].daily;
  for (int i = 0; i < static_cast<int>(dayTabs.size()); ++i)
    if (dayTabs[i]) {
      dayTabs[i]->gameObject().SetActive(daily);
      // Index 1 is Yesterday: with showsYesterday false, index 0 gives false == false and is lit.
      dayTabs[i]->color = (i == 1) == showsYesterday ? kTabLit : kTabDim;
    }
  // An empty page wipes the previous tab's rows, footer and legend. Show also sets the status to
  // "No games yet", so "Loading..." has to be written after it.
  Show({true, {}, ""});
  SetText(textStatus, "Loading...");
  if (!source) return;
  // Each fetch takes a new number: if tab 0 was asked as 1 and tab 1 as 2, the page of 1 finds
  // fetches_ at 2 and is dropped.
  const std::uint64_t fetch = ++fetches_;
  Ref<LeaderboardScreen> self = gameObject().GetRef<LeaderboardScreen>();
  source->Fetch(ShownBoard(), [self, fetch](LeaderboardPage page) {
    // self is tested first, since the page comes after this call has returned and the screen may
    // be gone by then.
    if (self && self->fetches_ == fetch) self->Show(page);
  });
}

void LeaderboardScreen::Show(const LeaderboardPage& page) {
  shown = page;
  for (int i = 0; i < kRows; ++i) {
    const bool filled = i < static_cast<int>(page.rows.size());
    // Rows past the page's end are written as empty text, not skipped: a page of three clears the
    // seven rows below it.
    const LeaderboardRow row = filled ? page.rows[i] : LeaderboardRow{};
    const Color color = row.mine ? kMineText : kRowText;
    if (i < static_cast<int>(rowRanks.size())) SetText(rowRanks[i], filled ? std::to_string(row.rank) : "", color);
    if (i < static_cast<int>(rowNames.size()))
      SetText(rowNames[i], filled ? row.name + (row.unticketed ? kUnticketedMark : "") : "", color);
    if (i < static_cast<int>(rowScores.size())) SetText(rowScores[i], filled ? std::to_string(row.score) : "", color);
  }
  SetText(textFooter, page.footer);
  const bool marked =
      std::any_of(page.rows.begin(), page.rows.end(), [](const LeaderboardRow& row) { return row.unticketed; });
  SetText(textLegend, marked ? kUnticketedLegend : "", kLegendText);
  // Tested before the rows, as a board that could not be read may be empty too and would show "No
  // games yet".
  if (!page.available)
    SetText(textStatus, "Leaderboard unavailable");
  else
    SetText(textStatus, page.rows.empty() ? "No games yet" : "");
}

}  // namespace gridfall
