// The game in a real window: a placed piece shows on the board in its skin's colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
// The one copy of the image reader, for both screenshot suites: ScreenPicture.h includes it.
#define STB_IMAGE_IMPLEMENTATION

#include <nlohmann/json.hpp>

#include "art/ArtPaths.h"
#include "tests/e2e/DriverRun.h"
#include "tests/e2e/ScreenPicture.h"

namespace gridfall::testing {
namespace {

TEST(Screenshot, APlacedPieceShowsOnTheBoardInItsColour) {
  DataDirectory data;
  const std::string picture = data.file("board.png");
  std::ofstream(data.file("script.txt")) << "scene GameScene\nseconds 1\ndump\nplace 0 0 0\nseconds 1\ndump\n"
                                         << "screenshot " << picture << "\n";
  const std::string command = std::string("'") + GRIDFALL_BINARY + "' --script '" + data.file("script.txt") +
                              "' --seed 3 --data-dir '" + data.path() + "' 2>'" + data.file("stderr.txt") + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int status = pclose(pipe);
  std::ifstream errors(data.file("stderr.txt"));
  std::stringstream messages;
  messages << errors.rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << messages.str();

  std::istringstream lines(output);
  std::string before, after;
  std::getline(lines, before);
  std::getline(lines, after);
  const auto dump = nlohmann::json::parse(after);
  const int colour = nlohmann::json::parse(before)["tray"][0]["color"];
  ASSERT_EQ(dump["board"][0].get<std::string>()[0], static_cast<char>('0' + colour)) << after;

  Picture shot(picture);
  ASSERT_TRUE(shot.loaded());
  const double x = dump["cells"]["x"], y = dump["cells"]["y"], dx = dump["cells"]["dx"], dy = dump["cells"]["dy"];
  const Pixel placed = shot.At(x, y);
  const Pixel expected = SpriteCentre(art::SkinCellPath(0, colour));
  EXPECT_TRUE(Near(placed, expected, 40)) << "cell [0, 0] is " << Describe(placed) << ", its sprite " << Describe(expected);

  // An empty cell far from the piece looks like an empty cell, not like the piece or the backdrop.
  const Pixel empty = shot.At(x + 9 * dx, y + 9 * dy);
  const Pixel backdrop = shot.At(3, 3);
  EXPECT_FALSE(Near(empty, placed, 40)) << Describe(empty);
  EXPECT_FALSE(Near(empty, backdrop, 8)) << Describe(empty) << " against the backdrop " << Describe(backdrop);
}

}  // namespace
}  // namespace gridfall::testing
