// The game in a real window: a placed piece shows on the board in its skin's colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "art/ArtLibrary.h"
#include "art/ArtPaths.h"
#include "platform/Resources.h"
#include "tests/e2e/DriverRun.h"

namespace gridfall::testing {
namespace {

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& path) { data_ = stbi_load(path.c_str(), &width_, &height_, &channels_, 3); }
  ~Picture() { stbi_image_free(data_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return data_ != nullptr; }
  // At a point of the game's screen, whose origin is at the bottom-left.
  Pixel At(double x, double y) const {
    const int column = static_cast<int>(x), row = height_ - 1 - static_cast<int>(y);
    const unsigned char* p = data_ + (static_cast<std::size_t>(row) * width_ + column) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* data_ = nullptr;
  int width_ = 0, height_ = 0, channels_ = 0;
};

Pixel SpriteCentre(const std::string& path) {
  Resources resources;
  ArtLibrary::RegisterSprites(resources);
  const SpritePtr sprite = resources.LoadSprite(path);
  const std::size_t at = (static_cast<std::size_t>(sprite->height / 2) * sprite->width + sprite->width / 2) * 4;
  return {sprite->rgba[at], sprite->rgba[at + 1], sprite->rgba[at + 2]};
}

bool Near(Pixel a, Pixel b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Pixel p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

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
