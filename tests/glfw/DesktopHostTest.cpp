// The desktop host: addresses handed to the opener as one argument, never through a shell; key names.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backends/glfw/GlfwBackend.h"
#include "platform/Host.h"

namespace gridfall {
namespace {

namespace fs = std::filesystem;

// An opener that writes down how many arguments it got and the first of them.
class FakeOpener : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("gridfall-opener-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const fs::path script = folder_ / "opener";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << (folder_ / "seen.tmp").string()
                          << "\"\nmv \"" << (folder_ / "seen.tmp").string() << "\" \"" << seen().string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("GRIDFALL_OPEN_COMMAND", script.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("GRIDFALL_OPEN_COMMAND");
    fs::remove_all(folder_);
  }
  fs::path seen() const { return folder_ / "seen"; }
  // The opener runs on its own; wait a few seconds at most for what it wrote.
  std::string WhatTheOpenerSaw() const {
    for (int tries = 0; tries < 500 && !fs::exists(seen()); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

TEST_F(FakeOpener, TheAddressArrivesAsOneArgumentUntouched) {
  const std::string address = "https://example.com/store/apps/details?id=com.gridfall.game&x=$(touch pwned); ls *";
  EXPECT_EQ(Host::OpenAddress(address), "");
  EXPECT_EQ(WhatTheOpenerSaw(), "1\n" + address);
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeOpener, EmptyAddressesAndOptionLookalikesAreRefused) {
  EXPECT_NE(Host::OpenAddress(""), "");
  EXPECT_NE(Host::OpenAddress("--help"), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(seen()));
}

TEST(GlfwKeys, KeysTheGameNamesAndNoOthers) {
  const std::pair<int, Key> cases[] = {
      {GLFW_KEY_UP, Key::Up},         {GLFW_KEY_LEFT, Key::Left},       {GLFW_KEY_SPACE, Key::Space},
      {GLFW_KEY_ENTER, Key::Return},  {GLFW_KEY_KP_ENTER, Key::Return}, {GLFW_KEY_ESCAPE, Key::Escape},
      {GLFW_KEY_BACKSPACE, Key::Backspace}, {GLFW_KEY_TAB, Key::Tab},   {GLFW_KEY_A, Key::A},
      {GLFW_KEY_Z, Key::Z},           {GLFW_KEY_0, Key::Digit0},        {GLFW_KEY_9, Key::Digit9},
      {GLFW_KEY_KP_3, Key::Digit3},   {GLFW_KEY_F1, Key::Unknown},      {GLFW_KEY_LEFT_SHIFT, Key::Unknown},
      {GLFW_KEY_UNKNOWN, Key::Unknown},
  };
  for (const auto& [glfwKey, key] : cases) EXPECT_EQ(KeyFromGlfwKey(glfwKey), key) << glfwKey;
}

}  // namespace
}  // namespace gridfall
