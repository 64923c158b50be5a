// The menus and screens in a real window: each shows its controls in their own colours, on top of
// what lies under it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/DriverRun.h"
#include "tests/e2e/MenuScripts.h"
#include "tests/e2e/ScreenPicture.h"

namespace gridfall::testing {
namespace {

using Rgb = Pixel;
using Shot = Picture;

Rgb Of(unsigned hex) {
  return {static_cast<int>(hex >> 16 & 255), static_cast<int>(hex >> 8 & 255), static_cast<int>(hex & 255)};
}
Rgb Tint(float r, float g, float b) {
  return {static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255)};
}

::testing::AssertionResult Looks(Rgb actual, Rgb expected, int tolerance = 40) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(actual) << " is not near " << Describe(expected);
}

// A point of a button: its centre moved by a share of the screen's width, past its label or figure.
Rgb Beside(const Shot& shot, const nlohmann::json& dump, const std::string& button, double dx, double dy = 0) {
  const nlohmann::json found = ShownButton(dump, button);
  EXPECT_FALSE(found.is_null()) << button;
  if (found.is_null()) return {0, 0, 0};
  return shot.At(found["x"].get<double>() + dx, found["y"].get<double>() + dy);
}

TEST(MenuScreenshot, TheMenuTheModeChoiceAndTheSkinsShowTheirControls) {
  DataDirectory data;
  const auto dumps =
      WindowDumps(data, "scene MainMenuScene\nseconds 0.7\ndump\nscreenshot " + data.file("menu.png") +
                            "\nclick ButtonPlay\nseconds 0.7\ndump\nscreenshot " + data.file("modes.png") +
                            "\nclick ButtonClose\nseconds 0.4\nclick ButtonSettings\nseconds 0.7\ndump\n"
                            "screenshot " +
                            data.file("skins.png") + "\n");
  ASSERT_EQ(dumps.size(), 3u);
  const double width = 540.0 / 1080 * 1080;  // pixels of the window the screens are laid out on
  {
    Shot menu(data.file("menu.png"));
    ASSERT_TRUE(menu.loaded());
    EXPECT_TRUE(Looks(Beside(menu, dumps[0], "ButtonPlay", width * 0.3), Tint(0.13f, 0.45f, 0.16f)));
    EXPECT_TRUE(Looks(Beside(menu, dumps[0], "ButtonPlayTumble", width * 0.3), Tint(0.2f, 0.5f, 0.9f)));
    EXPECT_TRUE(Looks(Beside(menu, dumps[0], "ButtonRate", 0, -width * 0.07), Of(0xE53958)));
  }
  {
    Shot modes(data.file("modes.png"));
    ASSERT_TRUE(modes.loaded());
    EXPECT_TRUE(Looks(Beside(modes, dumps[1], "ButtonBombMode", width * 0.3), Tint(0.85f, 0.3f, 0.25f)));
    EXPECT_TRUE(Looks(Beside(modes, dumps[1], "ButtonHardMode", width * 0.3), Tint(0.45f, 0.3f, 0.75f)));
    // The menu's play button lies under the card and does not show through.
    EXPECT_FALSE(Looks(Beside(modes, dumps[1], "ButtonPlay", width * 0.3), Tint(0.13f, 0.45f, 0.16f), 60));
  }
  {
    Shot skins(data.file("skins.png"));
    ASSERT_TRUE(skins.loaded());
    // Each skin button is drawn with its own cells, so two skins differ where their first cell is.
    const double cell = width * 36 / 562.5;
    const Rgb first = Beside(skins, dumps[2], "ButtonSkin0", -cell, cell);
    const Rgb fourth = Beside(skins, dumps[2], "ButtonSkin3", -cell, cell);
    EXPECT_FALSE(Looks(first, fourth, 20)) << Describe(first) << " and " << Describe(fourth);
    // The highlight, gold at whatever point of its pulse, frames the stored skin's button only.
    const double rim = width * 90 / 562.5;
    const Rgb lit = Beside(skins, dumps[2], "ButtonSkin0", 0, rim),
              plain = Beside(skins, dumps[2], "ButtonSkin1", 0, rim);
    EXPECT_GT(lit.r - lit.b, plain.r - plain.b + 30) << Describe(lit) << " against " << Describe(plain);
  }
}

TEST(MenuScreenshot, PauseShowsTheSwitchFacesAndGameOverItsMessageThenItsCard) {
  DataDirectory data;
  ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), LastMoveSave()));
  const auto dumps = WindowDumps(
      data,
      "scene GameScene\nseconds 0.7\nclick ButtonPause\nseconds 0.7\nclick ButtonSound\nframes 2\ndump\nscreenshot " +
          data.file("pause.png") +
          "\nclick ButtonSound\nclick ButtonResume\nseconds 0.4\nplace 0 0 0\nseconds 0.4\n"
          "dump\nscreenshot " +
          data.file("message.png") + "\nseconds 1.4\ndump\nscreenshot " + data.file("over.png") + "\n");
  ASSERT_EQ(dumps.size(), 3u);
  const double width = 540;
  const double badge = width * 40 / 562.5;  // below the icon's figure, on its round badge
  {
    Shot pause(data.file("pause.png"));
    ASSERT_TRUE(pause.loaded());
    EXPECT_TRUE(Looks(Beside(pause, dumps[0], "ButtonSound", 0, -badge), Of(0x78809A)));  // sound off
    EXPECT_TRUE(Looks(Beside(pause, dumps[0], "ButtonMusic", 0, -badge), Of(0x8E24AA)));  // music on
    EXPECT_TRUE(Looks(Beside(pause, dumps[0], "ButtonResume", width * 0.25), Tint(0.72f, 0.3f, 0.0f)));
  }
  {
    Shot message(data.file("message.png"));
    ASSERT_TRUE(message.loaded());
    EXPECT_EQ(dumps[1]["gameState"], "GameOver");
    // The band across the middle of the screen, beside its words.
    EXPECT_TRUE(Looks(message.At(width * 0.5 + width * 0.3, 480 + width * 75 / 562.5), Tint(0.55f, 0.16f, 0.22f), 50));
  }
  {
    Shot over(data.file("over.png"));
    ASSERT_TRUE(over.loaded());
    EXPECT_TRUE(Looks(Beside(over, dumps[2], "ButtonRestart", width * 0.25), Tint(0.72f, 0.3f, 0.0f)));
    EXPECT_TRUE(Looks(Beside(over, dumps[2], "ButtonHome", 0, -badge), Of(0x00897B)));
  }
}

TEST(MenuScreenshot, TheFallingBlockGameOverScreenShowsItsControls) {
  DataDirectory data;
  ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), TumbleNearTheTop()));
  const auto dumps = WindowDumps(data,
                                 "scene MainTumbleGame\nseconds 3.5\npress turbo\nseconds 0.5\nrelease turbo\n"
                                 "seconds 5.2\ndump\nscreenshot " +
                                     data.file("over.png") + "\n");
  ASSERT_EQ(dumps.size(), 1u);
  ASSERT_EQ(dumps[0]["gameOver"], true);
  Shot over(data.file("over.png"));
  ASSERT_TRUE(over.loaded());
  const double width = 540, badge = width * 40 / 562.5;
  EXPECT_TRUE(Looks(Beside(over, dumps[0], "ButtonRestart", width * 0.25), Tint(0.72f, 0.3f, 0.0f)));
  EXPECT_TRUE(Looks(Beside(over, dumps[0], "ButtonHome", 0, -badge), Of(0x00897B)));
  // The card covers the well's cells, filled to the top by the game's end.
  EXPECT_TRUE(
      Looks(Beside(over, dumps[0], "ButtonRestart", -width * 0.3, width * 0.17), Tint(0.16f, 0.17f, 0.24f), 25));
}

}  // namespace
}  // namespace gridfall::testing
