// The desktop host: the loop and its stop, the data directory, addresses handed on whole; key names.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Host.h"
#include "platform/backends/glfw/GlfwBackend.h"

namespace gridfall {
namespace {

namespace fs = std::filesystem;

// An opener that writes down how many arguments it got and the first of them.
class FakeOpener : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps two runs of the tests at the same time from sharing
    // files.
    folder_ = fs::temp_directory_path() / ("gridfall-opener-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const fs::path script = folder_ / "opener";
    // The script writes the argument count on one line and the first argument on the next. It
    // writes to seen.tmp and then renames it, so "seen" appears only once it is complete and the
    // polling reader can't catch half of it.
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
    // At most 500 waits of 10 ms, about five seconds. If the file never comes, the stream stays
    // empty and "" is returned, so the caller's comparison fails instead of hanging.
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
  // The spaces, "&", ";", "$(...)" and "*" would each be split or expanded if a shell read the
  // address.
  const std::string address = "https://example.com/store/apps/details?id=com.gridfall.game&x=$(touch pwned); ls *";
  // An empty result means success; otherwise the string holds the problem.
  EXPECT_EQ(Host::OpenAddress(address), "");
  EXPECT_EQ(WhatTheOpenerSaw(), "1\n" + address);
  // Had a shell run the $(touch pwned) part, this file would now be in the working directory.
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeOpener, EmptyAddressesAndOptionLookalikesAreRefused) {
  EXPECT_NE(Host::OpenAddress(""), "");
  EXPECT_NE(Host::OpenAddress("--help"), "");
  // The opener runs on its own, so its absence means something only after it has had time to
  // write.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(seen()));
}

// A stop from outside comes between two frames, and the frames go on until the game says it is done.
TEST(DesktopHost, ASignalToStopAsksTheGameToQuitAndTheLoopEndsWithIt) {
  // Ignoring SIGTERM first gives the loop a known handler to put back, and `before` keeps the one
  // the test process had.
  auto* const before = std::signal(SIGTERM, SIG_IGN);
  std::vector<std::string> seen;
  bool quitting = false;
  Host::RunLoop(
      [&] {
        // The second frame raises the signal and still returns true. The stop callback then sets
        // `quitting`, so the third call records "last frame" and returns false, which ends the
        // loop.
        seen.push_back(quitting ? "last frame" : "frame");
        if (seen.size() == 2) std::raise(SIGTERM);
        return !quitting;
      },
      [&] {
        seen.push_back("stop");
        quitting = true;
      });
  EXPECT_EQ(seen, (std::vector<std::string>{"frame", "frame", "stop", "last frame"}));
  // std::signal returns the handler it replaces, so this one call checks what the loop left and
  // restores the process's own.
  EXPECT_EQ(std::signal(SIGTERM, before), SIG_IGN) << "the loop gives the signal back as it found it";
}

TEST(DesktopHost, TheDataDirectoryIsMadeWhenMissingAndRefusedWhenItCannotBeOne) {
  const fs::path root = fs::path(testing::TempDir()) / ("gridfall-host-data-" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::ofstream(root / "plain-file") << "x";
  std::string problem;
  // Neither "a" nor "b" exists yet, so the missing parent has to be made too.
  EXPECT_TRUE(Host::PrepareDataDirectory((root / "a" / "b").string(), problem)) << problem;
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  for (const fs::path& unusable : {fs::path(), root / "plain-file", root / "plain-file" / "below"}) {
    // Cleared on each pass, so that the text of one case can't satisfy the check of the next.
    problem.clear();
    EXPECT_FALSE(Host::PrepareDataDirectory(unusable.string(), problem)) << unusable;
    EXPECT_FALSE(problem.empty()) << unusable;
  }
  fs::remove_all(root);
}

TEST(DesktopHost, TheDataDirectoryFollowsXdgThenHome) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied, because setenv may invalidate the pointer getenv returned.
  const std::string savedXdg = xdg ? xdg : "";
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(Host::DataDirectory(), "/xdg/gridfall");
  // An empty variable counts as unset: the path then comes from HOME, or from "." when that is
  // missing or empty as well.
  setenv("XDG_DATA_HOME", "", 1);
  const char* home = std::getenv("HOME");
  EXPECT_EQ(Host::DataDirectory(), std::string(home && *home ? home : ".") + "/.local/share/gridfall");
  if (xdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST(GlfwKeys, KeysTheGameNamesAndNoOthers) {
  // Both Enter keys give Return and keypad digits give the plain digits, while function keys,
  // modifiers and GLFW's own unknown key give Unknown.
  const std::pair<int, Key> cases[] = {
      {GLFW_KEY_UP, Key::Up},
      {GLFW_KEY_LEFT, Key::Left},
      {GLFW_KEY_SPACE, Key::Space},
      {GLFW_KEY_ENTER, Key::Return},
      {GLFW_KEY_KP_ENTER, Key::Return},
      {GLFW_KEY_ESCAPE, Key::Escape},
      {GLFW_KEY_BACKSPACE, Key::Backspace},
      {GLFW_KEY_TAB, Key::Tab},
      {GLFW_KEY_A, Key::A},
      {GLFW_KEY_Z, Key::Z},
      {GLFW_KEY_0, Key::Digit0},
      {GLFW_KEY_9, Key::Digit9},
      {GLFW_KEY_KP_3, Key::Digit3},
      {GLFW_KEY_F1, Key::Unknown},
      {GLFW_KEY_LEFT_SHIFT, Key::Unknown},
      {GLFW_KEY_UNKNOWN, Key::Unknown},
  };
  for (const auto& [glfwKey, key] : cases) EXPECT_EQ(KeyFromGlfwKey(glfwKey), key) << glfwKey;
}

}  // namespace
}  // namespace gridfall
