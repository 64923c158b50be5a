// Pictures of the game's window for the screenshot tests: pixels by game screen point, the colour
// a sprite shows in its middle, and a scripted run of the real window.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "art/ArtLibrary.h"
#include "platform/Resources.h"
#include "tests/e2e/DriverRun.h"

namespace gridfall::testing {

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

inline Pixel SpriteCentre(const std::string& path) {
  Resources resources;
  ArtLibrary::RegisterSprites(resources);
  const SpritePtr sprite = resources.LoadSprite(path);
  const std::size_t at = (static_cast<std::size_t>(sprite->height / 2) * sprite->width + sprite->width / 2) * 4;
  return {sprite->rgba[at], sprite->rgba[at + 1], sprite->rgba[at + 2]};
}

inline bool Near(Pixel a, Pixel b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Pixel p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// Runs the windowed program on a script; the dump lines go to `output`. False, with the
// program's messages in `errors`, when it did not end well.
inline bool RunWindowed(const DataDirectory& data, const std::string& script, int seed, std::string& output,
                        std::string& errors) {
  std::ofstream(data.file("script.txt")) << script;
  const std::string command = std::string("'") + GRIDFALL_BINARY + "' --script '" + data.file("script.txt") +
                              "' --seed " + std::to_string(seed) + " --data-dir '" + data.path() + "' 2>'" +
                              data.file("stderr.txt") + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int status = pclose(pipe);
  std::ifstream messages(data.file("stderr.txt"));
  std::stringstream text;
  text << messages.rdbuf();
  errors = text.str();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The dumps a windowed run printed, in order; a run that did not end well fails the test.
inline std::vector<nlohmann::json> WindowDumps(const DataDirectory& data, const std::string& script, int seed = 3) {
  std::string output, errors;
  EXPECT_TRUE(RunWindowed(data, script, seed, output, errors)) << errors;
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}

}  // namespace gridfall::testing
