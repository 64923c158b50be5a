// The game in a real window: a placed piece shows on the board in its skin's colour.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
// The one copy of the image reader, for both screenshot suites: ScreenPicture.h includes it.
#define STB_IMAGE_IMPLEMENTATION

#include <nlohmann/json.hpp>

#include "art/ArtLibrary.h"
#include "art/ArtPaths.h"
#include "platform/Resources.h"
#include "tests/e2e/DriverRun.h"
#include "tests/e2e/ScreenPicture.h"

namespace gridfall::testing {
namespace {

// Relative luminance of a screen colour, and the contrast ratio of two of them.
double Luminance(Pixel p) {
  auto linear = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}
double Contrast(Pixel a, Pixel b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Screenshot, APlacedPieceShowsOnTheBoardInItsColour) {
  DataDirectory data;
  const std::string picture = data.file("board.png");
  const auto dumps =
      WindowDumps(data, "scene GameScene\nseconds 1\ndump\nplace 0 0 0\nseconds 1\ndump\nscreenshot " + picture + "\n");
  ASSERT_EQ(dumps.size(), 2u);
  const auto& dump = dumps[1];
  const int colour = dumps[0]["tray"][0]["color"];
  ASSERT_EQ(dump["board"][0].get<std::string>()[0], static_cast<char>('0' + colour)) << dump;

  Picture shot(picture);
  ASSERT_TRUE(shot.loaded());
  const double x = dump["cells"]["x"], y = dump["cells"]["y"], dx = dump["cells"]["dx"], dy = dump["cells"]["dy"];
  const Pixel placed = shot.At(x, y);
  const Pixel expected = SpriteCentre(art::SkinCellPath(0, colour));
  EXPECT_TRUE(Near(placed, expected, 40))
      << "cell [0, 0] is " << Describe(placed) << ", its sprite " << Describe(expected);

  // An empty cell far from the piece looks like an empty cell, not like the piece or the backdrop.
  const Pixel empty = shot.At(x + 9 * dx, y + 9 * dy);
  const Pixel backdrop = shot.At(3, 3);
  EXPECT_FALSE(Near(empty, placed, 40)) << Describe(empty);
  EXPECT_FALSE(Near(empty, backdrop, 8)) << Describe(empty) << " against the backdrop " << Describe(backdrop);
}

// A 2 × 2 square held a little to the right of where it would land, on an empty board, in both themes.
TEST(Screenshot, TheLandingHighlightStandsOutFromAnEmptyCell) {
  for (const bool day : {false, true}) {
    SCOPED_TRACE(day ? "day" : "night");
    DataDirectory data;
    nlohmann::json saved = {{"matrix", nlohmann::json::array()},
                            {"blockList", {{{"matrix", {{1, 1}, {1, 1}}}, {"blockColor", 2}}}},
                            {"pointsScored", 10},
                            {"bombGenerateCount", 0}};
    for (int c = 0; c < 10; ++c)
      saved["matrix"].push_back(nlohmann::json::array(
          {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}));
    ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), {{"ProgressData",
                                                            {{"progressClassic", saved},
                                                             {"progressBomb", nullptr},
                                                             {"progressHard", nullptr},
                                                             {"progressTumble", nullptr}}}}));
    const std::string start = std::string("scene GameScene\nseconds 1\n") + (day ? "key t\n" : "") + "dump\n";
    const auto first = WindowDumps(data, start);
    ASSERT_EQ(first.size(), 1u);
    const auto& cells = first[0]["cells"];
    const double x = cells["x"], y = cells["y"], dx = cells["dx"], dy = cells["dy"];
    const long px = first[0]["tray"][0]["x"], py = first[0]["tray"][0]["y"];
    auto press = [&](double fx, double fy) {
      return start + "touch began " + std::to_string(px) + " " + std::to_string(py) + "\nframes 40\ntouch moved " +
             std::to_string(fx) + " " + std::to_string(fy) + "\nframes 2\ndump\n";
    };
    // Where the held piece goes for a finger, then the finger that puts its top-left cell 0.4 of a
    // cell right of cell [4, 4] (the piece's position is the middle of its 2 × 2 cells).
    const auto probe = WindowDumps(data, press(px, py + 100.0));
    ASSERT_EQ(probe.size(), 2u);
    const double heldX = probe[1]["tray"][0]["x"], heldY = probe[1]["tray"][0]["y"];
    const double wantX = x + 4.5 * dx + 0.4 * dx, wantY = y + 4.5 * dy;
    const std::string picture = data.file("drag.png");
    const auto held =
        WindowDumps(data, press(px + wantX - heldX, py + 100.0 + wantY - heldY) + "screenshot " + picture + "\n");
    ASSERT_EQ(held.size(), 2u);

    Picture shot(picture);
    ASSERT_TRUE(shot.loaded());
    // The left part of highlighted cell [4, 4], which the piece leaves uncovered, and the same part
    // of an empty cell far away.
    const Pixel highlighted = shot.At(x + 4 * dx - 0.3 * dx, y + 4 * dy);
    const Pixel empty = shot.At(x + 8 * dx - 0.3 * dx, y + 8 * dy);
    EXPECT_GE(Contrast(highlighted, empty), 3.0) << Describe(highlighted) << " against " << Describe(empty);
  }
}

}  // namespace
}  // namespace gridfall::testing
