// The falling-block game in a real window: the falling piece, its faint landing place and the
// thumb buttons show where the game says they are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "art/ArtPaths.h"
#include "tests/e2e/ScreenPicture.h"

namespace gridfall::testing {
namespace {

TEST(Screenshot, TheFallingPieceItsGhostAndTheButtonsShow) {
  DataDirectory data;
  const std::string picture = data.file("tumble.png");
  std::string output, errors;
  ASSERT_TRUE(RunWindowed(data, "scene MainTumbleGame\nseconds 4.5\ndump\nscreenshot " + picture + "\n", 3, output, errors))
      << errors;
  const auto dump = nlohmann::json::parse(output.substr(0, output.find('\n')));
  Picture shot(picture);
  ASSERT_TRUE(shot.loaded());
  const double x = dump["cells"]["x"], y = dump["cells"]["y"], dx = dump["cells"]["dx"], dy = dump["cells"]["dy"];
  const auto cell = dump["piece"]["cells"][0];
  const int row = cell[0], column = cell[1];
  const Pixel piece = shot.At(x + column * dx, y + row * dy);
  const Pixel expected = SpriteCentre(art::SkinCellPath(0, dump["piece"]["kind"]));
  EXPECT_TRUE(Near(piece, expected, 40)) << "the piece shows " << Describe(piece) << ", its sprite " << Describe(expected);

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
  EXPECT_GT(ghost.r + ghost.g + ghost.b, empty.r + empty.g + empty.b + 30) << Describe(ghost) << " vs " << Describe(empty);

  // Off the label, inside the button's face: a cell pitch and more from its centre.
  const auto& turbo = dump["buttons"]["ButtonTurbo"];
  const Pixel button = shot.At(turbo["x"].get<double>() + 1.2 * dx, turbo["y"].get<double>() - 1.2 * dx);
  const Pixel backdrop = shot.At(3, 3);
  EXPECT_FALSE(Near(button, backdrop, 8)) << Describe(button);
}

}  // namespace
}  // namespace gridfall::testing
