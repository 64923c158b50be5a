// Walks every screen of both games and the menus, in both themes, and holds each frame's texts to the guard.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppServices.h"
#include "app/ScriptDriver.h"
#include "art/ArtLibrary.h"
#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/backends/glfw/TextRenderer.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "records/ModeTable.h"
#include "scenes/SceneList.h"
#include "scenes/ServicePrefabs.h"
#include "services/LeaderboardScreen.h"
#include "tests/e2e/DriverRun.h"
#include "tests/e2e/MenuScripts.h"
#include "tests/guard/TextGuard.h"

namespace gridfall::testing {
namespace {

const TextRenderer& Font() {
  // Built once, on first use, and shared by the tests. The problem text is dropped, so a font that
  // failed to load shows up only through loaded(), which the tests that lay text out assert first.
  static const TextRenderer font = [] {
    std::string problem;
    return TextRenderer(Host::FontBytes(problem));
  }();
  return font;
}

// A frame of three labels that break each rule once, and one that keeps them all.
TEST(TextGuard, NamesEveryFaultOfAFrameAndPassesAGoodOne) {
  ASSERT_TRUE(Font().loaded());
  // Corners run bottom left, bottom right, top right, top left with y pointing up. The guard takes
  // a box's width from corners 0 and 1, so the order matters.
  const auto text = [](const char* words, Vec2 centre, Vec2 size, float font, Color color) {
    DrawItem item;
    item.type = DrawItem::Type::Text;
    item.text = words;
    item.fontSize = font;
    item.color = color;
    const Vec2 h{size.x / 2, size.y / 2};
    item.corners[0] = {centre.x - h.x, centre.y - h.y};
    item.corners[1] = {centre.x + h.x, centre.y - h.y};
    item.corners[2] = {centre.x + h.x, centre.y + h.y};
    item.corners[3] = {centre.x - h.x, centre.y + h.y};
    return item;
  };
  DrawItem panel;  // an orange card in the top half
  panel.corners[0] = {-4, 0};
  panel.corners[1] = {4, 0};
  panel.corners[2] = {4, 8};
  panel.corners[3] = {-4, 8};
  panel.color = {1.0f, 0.62f, 0.2f, 1};
  DrawList frame;
  frame.background = {35 / 255.0f, 35 / 255.0f, 35 / 255.0f, 1};
  // The view reaches 4.5 units to each side of its centre. The box of "OFF THE EDGE" runs from
  // -6.2 to -2.2 and so crosses the left edge.
  frame.viewSize = {9, 16};
  // List order is drawing order. The panel comes first so that it lies behind "LOW" and "HIGH";
  // placed after them it would count as covering them, and they would be skipped.
  frame.items = {panel,
                 text("READABLE", {0, -2}, {6, 1}, 0.5f, Color::White()),
                 text("OFF THE EDGE", {-4.2f, -6}, {4, 1}, 0.4f, Color::White()),
                 text("TWO\nLINES\nTALL", {0, -4}, {6, 0.5f}, 0.4f, Color::White()),
                 text("LOW", {-2, 4}, {3, 1}, 0.25f, Color::White()),
                 text("HIGH", {-2, 4.05f}, {3, 1}, 0.25f, Color::Black())};
  const std::vector<std::string> faults = TextGuard(Font()).Check(frame);
  // Looks for part of a fault, so the checks need not pin down the exact ratio or pixel size in
  // the message.
  const auto has = [&](const std::string& words) {
    for (const std::string& fault : faults)
      if (fault.find(words) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("\"OFF THE EDGE\" runs off the screen"));
  // The guard writes a line break inside a text as a backslash and an n, hence the doubled
  // backslashes here.
  EXPECT_TRUE(has("\"TWO\\nLINES\\nTALL\" spills out of its box"));
  EXPECT_TRUE(has("\"LOW\" measures 2.") && has("(needs 4.50:1)")) << "white on orange is about 2.1:1";
  // A pair is named in drawing order, so "LOW" comes first.
  EXPECT_TRUE(has("\"LOW\" overlaps \"HIGH\""));
  EXPECT_FALSE(has("\"READABLE\"")) << "white on the night background passes";
  EXPECT_FALSE(has("\"HIGH\" measures")) << "black on orange passes";
}

TEST(TextGuard, ContrastMatchesTheKnownRatios) {
  EXPECT_NEAR(TextGuard::Contrast(Color::White(), Color::Black()), 21.0, 0.01);
  EXPECT_NEAR(TextGuard::Contrast(Color::White(), Color::White()), 1.0, 0.01);
  // This grey lies just under the 4.5 limit. Its ratio comes out right only if the channels are
  // linearised first, which black and white alone would not show.
  EXPECT_NEAR(TextGuard::Contrast(Color::White(), {0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}), 4.48, 0.01);
}

// One screen to walk: the saved games it starts from and the script that reaches it.
struct Screen {
  const char* name;
  // A borrowed pointer: the text must outlive the Screen, which is why Screens() keeps its scripts
  // in a static vector.
  const char* script;
  const char* shows;  // a text of that screen, so a walk that went astray fails
  // Null means the walk starts without a saved game, and no progress file is written.
  nlohmann::json save = nullptr;
};

// A Bomb game with one bomb armed at 7 on a cell of the bottom row, and a tray of two singles.
nlohmann::json ArmedBombSave() {
  nlohmann::json matrix = nlohmann::json::array();
  for (int c = 0; c < 10; ++c) {
    // The matrix is saved column by column. Row 9 gets six filled cells in columns 0 to 5, too few
    // to complete it, with the bomb in column 2; the rest are null.
    nlohmann::json column = nlohmann::json::array();
    for (int r = 0; r < 10; ++r)
      column.push_back(r == 9 && c < 6 ? nlohmann::json{{"shapeColorName", c % 7}, {"bombCount", c == 2 ? 7 : 0}}
                                       : nlohmann::json(nullptr));
    matrix.push_back(column);
  }
  const nlohmann::json pieces =
      nlohmann::json::array({{{"matrix", {{1}}}, {"blockColor", 2}}, {{"matrix", {{1}}}, {"blockColor", 4}}});
  return {
      {"ProgressData",
       {{"progressClassic", nullptr},
        {"progressBomb", {{"matrix", matrix}, {"blockList", pieces}, {"pointsScored", 50}, {"bombGenerateCount", 1}}},
        {"progressHard", nullptr},
        {"progressTumble", nullptr}}}};
}

// The list is built from two tables matched by position: scripts[i] goes with the name and the
// expected text in names[i]. A new screen needs an entry at the same place in both, and the save
// indexes at the end shift with it.
std::vector<Screen> Screens() {
  // A player's first grid game opens with the hat's help; "helped" is one with the help read.
  const std::string menu = "scene MainMenuScene\nseconds 0.6\n";
  const auto game = [&menu](const char* mode) {
    return menu + "click ButtonPlay\nseconds 0.6\nclick " + mode + "\nseconds 0.8\n";
  };
  // The first click turns to the second help page and the second closes the help, so what follows
  // acts on the game itself.
  const std::string read = "click ButtonNextPage\nclick ButtonNextPage\nseconds 0.6\n";
  const std::string helped = game("ButtonClassic") + read;
  const std::string falling = "scene MainTumbleGame\nseconds 4.5\n";
  // The house card comes at a pause once its spacing has passed since the first pause.
  const std::string again = "seconds 91\nclick ButtonResume\nseconds 0.5\nclick ButtonPause\nseconds 0.6\n";
  // The screens keep c_str() pointers into these strings, so they have to live on after the
  // return. A second call would assign the vector again and could leave the first call's pointers
  // dangling.
  static std::vector<std::string> scripts;
  scripts = {
      "scene 0\nseconds 0.5\n",
      menu,
      menu + "click ButtonPlay\nseconds 0.6\n",
      menu + "click ButtonSettings\nseconds 0.6\n",
      "scene 0\nseconds 2.5\nclick ButtonLeader\nseconds 1\n",
      game("ButtonClassic"),
      game("ButtonClassic") + "click ButtonNextPage\nseconds 0.1\n",
      helped,
      game("ButtonBombMode") + read,
      game("ButtonHardMode") + read,
      helped + "click ButtonPause\nseconds 0.6\n",
      "scene GameScene\nseconds 0.8\nplace 0 0 0\nframes 2\n",
      "scene GameScene\nseconds 0.8\nplace 0 0 0\nseconds 2.2\n",
      "scene MainTumbleGame\nseconds 0.5\n",
      falling,
      falling + "click ButtonPause\nseconds 0.6\n",
      "scene MainTumbleGame\nseconds 3.5\npress turbo\nseconds 0.5\nrelease turbo\nseconds 6\n",
      helped + "click ButtonPause\nseconds 0.6\n" + again,
      falling + "click ButtonPause\nseconds 0.6\n" + again,
      "mode Bomb\nscene GameScene\nseconds 0.8\n",
      game("ButtonDaily") + read,
      "scene 0\nseconds 2.5\nclick ButtonLeader\nseconds 1\nclick TabDaily\nseconds 0.2\n",
      "scene 0\nseconds 2.5\nclick ButtonLeader\nseconds 1\nclick TabDaily\nclick DayYesterday\nseconds 0.2\n",
  };
  // Classic and Hard give the bottom band to the house banner.
  const char* kBanner = "Falling blocks: the other game.\nFind it in the main menu!";
  // The first entry becomes part of a test name, so it may hold letters and digits only, and no
  // two may be the same. The second is the complete text of one label, not a part of it.
  const std::pair<const char*, const char*> names[] = {{"StartUp", "Exit"},
                                                       {"MainMenu", "Falling Blocks"},
                                                       {"ModeChoice", "nine shapes"},
                                                       {"Skins", "Skins"},
                                                       {"Leaderboards", "Leaderboards"},
                                                       {"HatHelpPage1", "1/2"},
                                                       {"HatHelpPage2", "Got it"},
                                                       {"Classic", kBanner},
                                                       {"Bomb", "BOMB"},
                                                       {"Hard", kBanner},
                                                       {"GridPause", "Resume"},
                                                       {"GridGameOverMessage", "NO MORE MOVES"},
                                                       {"GridGameOver", "Restart"},
                                                       {"FallingCountdown", "NEXT"},
                                                       {"Falling", "LINES"},
                                                       {"FallingPause", "Resume"},
                                                       {"FallingGameOver", "GAME OVER"},
                                                       {"HouseCardInGrid", "Try Bomb mode"},
                                                       {"HouseCardInFalling", "Try Bomb mode"},
                                                       {"BombArmed", "7"},
                                                       {"Daily", kBanner},
                                                       {"LeaderboardDaily", "Yesterday"},
                                                       {"LeaderboardYesterday", "Today"}};
  std::vector<Screen> screens;
  // Runs over the scripts and reads names at the same index, so names must be at least as long.
  for (std::size_t i = 0; i < scripts.size(); ++i)
    screens.push_back({names[i].first, scripts[i].c_str(), names[i].second});
  // Both game-over screens start from the same save and make the same move. Two frames later the
  // message is up, and after 2.2 seconds the screen with Restart has followed.
  screens[11].save = screens[12].save = LastMoveSave();
  screens[16].save = TumbleNearTheTop();
  screens[19].save = ArmedBombSave();
  return screens;
}

class ScreenGuard : public ::testing::TestWithParam<std::tuple<Screen, bool>> {};

// Each run builds its own engine on a headless backend, walks the script, and judges the last
// frame drawn. It first makes sure the expected screen was reached, so that a frame from the wrong
// place cannot pass for want of faults.
TEST_P(ScreenGuard, EveryTextIsOnScreenInItsBoxClearOfTheOthersAndReadable) {
  ASSERT_TRUE(Font().loaded()) << "the guard lays texts out with the game's font";
  const auto& [screen, day] = GetParam();
  // Declared before the engine and the services, so it is destroyed after them and they have their
  // directory for as long as they live.
  DataDirectory data(/*houseCards=*/true);
  if (!screen.save.is_null()) {
    // The save has to be on disk before the script opens a game scene, or the walk would start a
    // new game.
    ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), screen.save));
  }
  // Shared state outlives a test, and a failed ASSERT returns before the reset at the end.
  // Resetting here as well keeps one failed walk from spoiling the next.
  ProcessState::ResetAll();
  PersistentFiles::SetDirectory(data.path());
  // Fixed seeds for both generators give the same deals on each run, so a fault can be reproduced.
  Random::Shared().Seed(1);
  Random::Effects().Seed(2);
  HeadlessBackend backend({1080, 1920});
  // Must be set before the script runs, since the check reads the list kept from the last frame.
  backend.setKeepDrawList(true);
  Engine engine(backend);
  ArtLibrary::RegisterSprites(engine.resources());
  ArtLibrary::RegisterSounds(engine.resources());
  RegisterScenes(engine);
  std::string warning;
  AppServices services(engine, ServicesSettings::Resolve(std::nullopt, data.file("settings.json"), warning));
  std::ostringstream out, errors;
  ScriptDriver driver(engine, out, errors);
  // By day the walk first goes through the main menu and presses the theme button, then the
  // screen's own script starts with its own scene command. The theme has to carry over that change
  // of scene.
  std::istringstream script(std::string(day ? "scene MainMenuScene\nseconds 0.6\nclick ButtonToogleDayNight\n" : "") +
                            screen.script);
  ASSERT_EQ(driver.Run(script), 0) << errors.str();
  const DrawList& frame = backend.lastDrawList();
  std::string drawn;
  bool reached = false;
  for (const DrawItem& item : frame.items)
    if (item.type == DrawItem::Type::Text) {
      drawn += " [" + item.text + "]";
      // The drawn texts are collected as well, so that a walk that went astray reports where it
      // ended up.
      reached = reached || item.text == screen.shows;
    }
  ASSERT_TRUE(reached) << screen.name << " shows no \"" << screen.shows << "\"; drawn:" << drawn;
  const TextGuard guard(Font());
  const std::vector<std::string> faults = guard.Check(frame);
  // A bomb's count is read at a glance on a phone.
  for (const DrawItem& item : frame.items) {
    if (std::string(screen.name) == "BombArmed" && item.type == DrawItem::Type::Text && item.text == "7") {
      // Sixteen CSS pixels is stricter than Check, which lowers the contrast limit for large
      // letters but sets no smallest size.
      EXPECT_GE(guard.CssSize(frame, item), 16.0f) << "the bomb's count";
    }
  }
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << screen.name << (day ? " by day:" : " by night:") << all;
  // Saves are completed while the data directory is still in place, before the shared state is
  // reset and data goes out of scope.
  PersistentFiles::FinishSaves();
  ProcessState::ResetAll();
}

// The daily tab as an online board shows it: full rows, some from unverified deals, the legend and
// the player's rank, in both themes.
class MarkedBoardGuard : public ::testing::TestWithParam<bool> {};

// The board is filled from a made-up source, so no network is involved. The theme is set in the
// menu first, then the screen is opened over it and moved to the daily tab.
TEST_P(MarkedBoardGuard, TheDailyTabsMarkedRowsAndLegendAreReadable) {
  ASSERT_TRUE(Font().loaded());
  DataDirectory data;
  ProcessState::ResetAll();
  PersistentFiles::SetDirectory(data.path());
  HeadlessBackend backend({1080, 1920});
  backend.setKeepDrawList(true);
  Engine engine(backend);
  ArtLibrary::RegisterSprites(engine.resources());
  RegisterScenes(engine);
  // This test builds no AppServices, so it registers the prefabs itself, before the leaderboard
  // screen is opened.
  ServicePrefabs::Register(engine);
  std::ostringstream out, errors;
  ScriptDriver driver(engine, out, errors);
  std::istringstream menu(std::string("scene MainMenuScene\nseconds 0.6\n") +
                          (GetParam() ? "click ButtonToogleDayNight\n" : ""));
  ASSERT_EQ(driver.Run(menu), 0) << errors.str();
  // The answer is delivered inside the request itself, so the rows do not depend on timing.
  auto source = std::make_shared<LeaderboardSource>([](const std::string&, LeaderboardSource::Delivery deliver) {
    LeaderboardPage page{true, {}, "Your rank: 3 of 12345"};
    // Fills every row the screen has, with long names and eight-digit scores to strain the layout.
    // Rank 3 is flagged as the player's own row, matching the rank line, and the even ranks carry
    // the mark the legend explains.
    for (int rank = 1; rank <= LeaderboardScreen::kRows; ++rank)
      page.rows.push_back({rank, "Player_Name_" + std::to_string(rank * 7), 99999990 - rank, rank == 3, rank % 2 == 0});
    deliver(page);
  });
  LeaderboardScreen* screen = LeaderboardScreen::Open(engine, source);
  ASSERT_NE(screen, nullptr);
  // The daily tab is found through the mode table, so the test holds if the modes are put in
  // another order.
  for (int tab = 0; tab < ModeTable::kCount; ++tab)
    if (ModeTable::kModes[tab].daily) screen->selectedTab = tab;
  // Frames have to run after the tab changes, or the last draw list would still show the menu from
  // before the screen opened.
  std::istringstream wait("seconds 1\n");
  ASSERT_EQ(driver.Run(wait), 0) << errors.str();
  const DrawList& frame = backend.lastDrawList();
  // Without this check the frame could pass simply because the legend was not drawn at all.
  bool legend = false;
  for (const DrawItem& item : frame.items) legend = legend || item.text == LeaderboardScreen::kUnticketedLegend;
  EXPECT_TRUE(legend);
  std::string all;
  for (const std::string& fault : TextGuard(Font()).Check(frame)) all += "\n  " + fault;
  EXPECT_TRUE(all.empty()) << (GetParam() ? "by day:" : "by night:") << all;
  ProcessState::ResetAll();
}

INSTANTIATE_TEST_SUITE_P(BothThemes, MarkedBoardGuard, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Day" : "Night"; });

// Every screen is paired with both themes, so the 23 screens make 46 tests, named for example
// SkinsDay and SkinsNight.
INSTANTIATE_TEST_SUITE_P(BothThemes, ScreenGuard, ::testing::Combine(::testing::ValuesIn(Screens()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Day" : "Night");
                         });

}  // namespace
}  // namespace gridfall::testing
