// The falling-block game in a real window: the falling piece, its faint landing place and the
// thumb buttons show where the game says they are; the counters and the buttons' words read well in
// both themes; the clear messages stay inside the well; the game-over screen shows the best score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "art/ArtPaths.h"
#include "tests/e2e/ScreenPicture.h"

namespace gridfall::testing {
namespace {

// The contrast ratio of two colours as the web's accessibility guidelines measure it.
double Luminance(Pixel p) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}
double Contrast(Pixel a, Pixel b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
// The pixel of a box that stands out most from `behind`: the body of the text drawn there.
Pixel StrongestAround(const Picture& shot, double x, double y, int half, Pixel behind) {
  Pixel best = behind;
  for (int dx = -half; dx <= half; ++dx)
    for (int dy = -half; dy <= half; ++dy) {
      const Pixel p = shot.At(x + dx, y + dy);
      if (Contrast(p, behind) > Contrast(best, behind)) best = p;
    }
  return best;
}

// Rows of the well full but for the listed columns.
struct Filled {
  std::vector<int> rows, gaps;
};

// A saved falling-block game with those rows; the falling piece is an I lying in `pieceRow` over
// columns 3 to 6.
void WriteWell(const DataDirectory& data, const std::vector<Filled>& filledRows, int pieceRow = 5) {
  nlohmann::json matrix = nlohmann::json::array();
  for (int row = 0; row < 21; ++row) {
    nlohmann::json line = nlohmann::json::array();
    for (int column = 0; column < 10; ++column) {
      bool filled = false;
      for (const Filled& f : filledRows)
        filled = filled ||
                 (std::count(f.rows.begin(), f.rows.end(), row) && !std::count(f.gaps.begin(), f.gaps.end(), column));
      line.push_back(filled ? nlohmann::json{{"shapeColorName", (row + column) % 7}, {"bombCount", 0}} : nullptr);
    }
    matrix.push_back(line);
  }
  const nlohmann::json tumble = {{"matrix", matrix},         {"currentBlockID", 0}, {"currentGridX", 5},
                                 {"currentGridY", pieceRow}, {"nextBlockID", 2},    {"pointsScored", 0},
                                 {"rowsCleared", 0}};
  ASSERT_TRUE(WriteRecordFile(data.file("progress.gd"), {{"ProgressData",
                                                          {{"progressClassic", nullptr},
                                                           {"progressBomb", nullptr},
                                                           {"progressHard", nullptr},
                                                           {"progressTumble", tumble}}}}));
}

TEST(Screenshot, TheFallingPieceItsGhostAndTheButtonsShow) {
  DataDirectory data;
  const std::string picture = data.file("tumble.png");
  std::string output, errors;
  ASSERT_TRUE(
      RunWindowed(data, "scene MainTumbleGame\nseconds 4.5\ndump\nscreenshot " + picture + "\n", 3, output, errors))
      << errors;
  const auto dump = nlohmann::json::parse(output.substr(0, output.find('\n')));
  Picture shot(picture);
  ASSERT_TRUE(shot.loaded());
  const double x = dump["cells"]["x"], y = dump["cells"]["y"], dx = dump["cells"]["dx"], dy = dump["cells"]["dy"];
  const auto cell = dump["piece"]["cells"][0];
  const int row = cell[0], column = cell[1];
  const Pixel piece = shot.At(x + column * dx, y + row * dy);
  const Pixel expected = SpriteCentre(art::SkinCellPath(0, dump["piece"]["kind"]));
  EXPECT_TRUE(Near(piece, expected, 40)) << "the piece shows " << Describe(piece) << ", its sprite "
                                         << Describe(expected);

  // The ghost of the lowest cell sits on the bottom row, lighter than the empty cell beside it.
  int lowest = 0, lowestColumn = 0;
  for (const auto& c : dump["piece"]["cells"])
    if (c[0].get<int>() >= lowest) {
      lowest = c[0];
      lowestColumn = c[1];
    }
  const Pixel ghost = shot.At(x + lowestColumn * dx, y + (20 - 0) * dy);
  const int besideColumn = lowestColumn == 0 ? 9 : 0;
  const Pixel empty = shot.At(x + besideColumn * dx, y + 20 * dy);
  EXPECT_GT(ghost.r + ghost.g + ghost.b, empty.r + empty.g + empty.b + 30)
      << Describe(ghost) << " vs " << Describe(empty);

  // Off the label, inside the button's face: a cell pitch and more from its centre.
  const auto& turbo = dump["buttons"]["ButtonTurbo"];
  const Pixel button = shot.At(turbo["x"].get<double>() + 1.2 * dx, turbo["y"].get<double>() - 1.2 * dx);
  const Pixel backdrop = shot.At(3, 3);
  EXPECT_FALSE(Near(button, backdrop, 8)) << Describe(button);
}

}  // namespace
}  // namespace gridfall::testing

namespace gridfall::testing {
namespace {

TEST(Screenshot, TheCountersAndTheButtonsWordsReadWellByNightAndByDay) {
  DataDirectory data;
  const std::string night = data.file("night.png"), day = data.file("day.png");
  const auto dumps = WindowDumps(data, "scene MainTumbleGame\nseconds 4.5\ndump\nscreenshot " + night +
                                           "\nkey t\nframes 3\nscreenshot " + day + "\n");
  ASSERT_EQ(dumps.size(), 1u);
  const auto& dump = dumps[0];
  for (const std::string& path : {night, day}) {
    Picture shot(path);
    ASSERT_TRUE(shot.loaded());
    const Pixel backdrop = shot.At(3, 3);
    for (const auto& [name, at] : dump["counters"].items()) {
      const Pixel text = StrongestAround(shot, at["x"], at["y"], 12, backdrop);
      EXPECT_GE(Contrast(text, backdrop), 4.5)
          << path << " " << name << ": " << Describe(text) << " on " << Describe(backdrop);
    }
    const double pitch = dump["cells"]["dx"];
    for (const char* name : {"ButtonLeft", "ButtonTurbo"}) {
      const auto& button = dump["buttons"][name];
      const double x = button["x"], y = button["y"];
      const Pixel face = shot.At(x + 1.2 * pitch, y - 1.2 * pitch);
      const Pixel text = StrongestAround(shot, x, y, 8, face);
      EXPECT_GE(Contrast(text, face), 4.5) << path << " " << name << ": " << Describe(text) << " on " << Describe(face);
    }
  }
}

// While it stands, a clear message lies inside the well: nothing bright on its line outside the
// well's columns, and its letters inside them.
TEST(Screenshot, TheClearMessagesStayInsideTheWell) {
  struct Case {
    const char* message;
    std::vector<int> rows, gaps;
    const char* keys;
  };
  const Case cases[] = {
      {"SINGLE!", {20}, {3, 4, 5, 6}, "key space\n"},
      {"QUADRUPLE!!!", {17, 18, 19, 20}, {4}, "key up\nkey space\n"},
  };
  for (const Case& c : cases) {
    DataDirectory data;
    WriteWell(data, {{c.rows, c.gaps}});
    const std::string picture = data.file("message.png");
    const auto dumps = WindowDumps(data, std::string("scene MainTumbleGame\nseconds 4\n") + c.keys +
                                             "frames 40\ndump\nscreenshot " + picture + "\n");
    ASSERT_EQ(dumps.size(), 1u) << c.message;
    ASSERT_EQ(dumps[0]["message"], c.message);
    Picture shot(picture);
    ASSERT_TRUE(shot.loaded());
    const double x = dumps[0]["cells"]["x"], y = dumps[0]["cells"]["y"], dx = dumps[0]["cells"]["dx"],
                 dy = dumps[0]["cells"]["dy"];
    // It stands seven rows above the middle of the cleared rows.
    const int middle = c.rows.front() + (c.rows.back() - c.rows.front()) / 2;
    const double line = y + (middle - 7) * dy;
    auto bright = [](Pixel p) { return Luminance(p) > 0.3; };  // the letters, not the dark well or its glow
    int inside = 0;
    for (double at = x - 0.5 * dx; at < x + 9.5 * dx; ++at) inside += bright(shot.At(at, line));
    EXPECT_GT(inside, 5) << c.message << " shows no letters";
    for (double at = 0; at < x - 0.6 * dx; ++at) EXPECT_FALSE(bright(shot.At(at, line))) << c.message << " at x " << at;
    for (double at = x + 9.6 * dx; at < x + 10.3 * dx; ++at)
      EXPECT_FALSE(bright(shot.At(at, line))) << c.message << " at x " << at;
  }
}

// The line under the final score: "Best N" when the game fell short, the longer "New best! N" when
// it raised the best. The saved well is full to row 3: the piece clears row 2 for 40 points, and the
// next pieces reach the top at once.
TEST(Screenshot, TheGameOverScreenShowsTheBestScoreAndWhenItWasBeaten) {
  auto bestLineWidth = [](int bestBefore) {
    DataDirectory data;
    std::vector<int> stack;
    for (int row = 3; row <= 20; ++row) stack.push_back(row);
    WriteWell(data, {{{2}, {3, 4, 5, 6}}, {stack, {9}}}, 1);
    EXPECT_TRUE(WriteRecordFile(data.file("savedGames.gd"), {{"GameData",
                                                              {{"isRated", false},
                                                               {"isAdvertising", true},
                                                               {"bestScored", 0},
                                                               {"bestScoredBomb", 0},
                                                               {"bestScoredHard", 0},
                                                               {"bestScoredTumble", bestBefore},
                                                               {"numMagicHat", 3},
                                                               {"isDayMode", false},
                                                               {"currentSkinIndex", 0},
                                                               {"isSoundOff", false},
                                                               {"isMusicOff", false}}}}));
    const std::string picture = data.file("over.png");
    const auto dumps = WindowDumps(
        data, "scene MainTumbleGame\nseconds 4\npress turbo\nseconds 7\ndump\nscreenshot " + picture + "\n");
    if (dumps.size() != 1 || dumps[0]["screens"].empty()) return -1;
    EXPECT_EQ(dumps[0]["score"], 40);
    // The card's buttons give its scale: restart 140 card units above home, the line 95 above restart.
    double restartX = 0, restartY = 0, homeY = 0;
    for (const auto& button : dumps[0]["screens"][0]["buttons"]) {
      if (button["name"] == "ButtonRestart") restartX = button["x"], restartY = button["y"];
      if (button["name"] == "ButtonHome") homeY = button["y"];
    }
    const double unit = (restartY - homeY) / 140, lineY = restartY + 95 * unit;
    Picture shot(picture);
    if (!shot.loaded()) return -1;
    const Pixel card = shot.At(restartX - 220 * unit, lineY);
    int width = 0;
    for (double x = restartX - 210 * unit; x < restartX + 210 * unit; ++x)
      width += Contrast(StrongestAround(shot, x, lineY, 0, card), card) >= 4.5 ||
               Contrast(StrongestAround(shot, x, lineY + 5 * unit, 0, card), card) >= 4.5;
    return width;
  };
  const int fellShort = bestLineWidth(5000), beaten = bestLineWidth(0);
  EXPECT_GT(fellShort, 20) << "no best score under the final score";
  EXPECT_GT(beaten, fellShort + 20) << "a beaten best reads no longer than one that stands";
}

}  // namespace
}  // namespace gridfall::testing
