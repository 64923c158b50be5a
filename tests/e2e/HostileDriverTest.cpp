// Hostile and careless input to the program: numbers the driver cannot mean, unusable paths at start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/DriverRun.h"

namespace gridfall::testing {
namespace {

struct Refusal {
  const char* line;
  const char* message;  // part of what the program must say
};

// Each line comes second in its script, so the message must name line 2, and the run stops with 2
// before it runs a frame or places a piece.
TEST(HostileDriver, NumbersOutOfRangeOrNotWholeStopTheRunAtTheirLine) {
  const Refusal cases[] = {
      {"place 4294967296 0 0", "SLOT from 0 to 2, not '4294967296'"},
      {"place 3 0 0", "SLOT from 0 to 2"},
      {"place -1 0 0", "SLOT from 0 to 2"},
      {"place 0x1 0 0", "SLOT from 0 to 2"},
      {"place 0 2147483648 0", "COLUMN and ROW"},
      {"place 0 0 1e2", "COLUMN and ROW"},
      {"hat 4294967296", "SLOT from 0 to 2"},
      {"hat 1.0", "SLOT from 0 to 2"},
      {"frames 9223372036854775807", "from 0 to 216000"},
      {"frames 99999999999999999999", "from 0 to 216000"},
      {"frames 216001", "from 0 to 216000"},
      {"frames 2.5", "whole number"},
      {"seconds 3e38", "from 0 to 3600"},
      {"seconds 1e400", "from 0 to 3600"},
      {"seconds inf", "from 0 to 3600"},
      {"seconds nan", "from 0 to 3600"},
      {"seconds -0.5", "from 0 to 3600"},
      {"touch began nan 10", "finite numbers"},
      {"touch began 10 inf", "finite numbers"},
      {"touch moved 1e39 10", "finite numbers"},
      {"touch began 10 10 4294967296", "from 0 to 9"},
      {"touch began 10 10 10", "from 0 to 9"},
      {"scene 4294967296", "unknown scene"},
  };
  for (const Refusal& refusal : cases) {
    DataDirectory data;
    const auto result = RunDriver(std::string("scene GameScene\n") + refusal.line + "\ndump\n", data);
    EXPECT_EQ(result.exitCode, 2) << refusal.line;
    EXPECT_NE(result.errors.find("script line 2: "), std::string::npos) << refusal.line << ": " << result.errors;
    EXPECT_NE(result.errors.find(refusal.message), std::string::npos) << refusal.line << ": " << result.errors;
    EXPECT_TRUE(result.dumps.empty()) << refusal.line;
  }
}

TEST(HostileDriver, TheEdgesOfEachRangeAreAccepted) {
  DataDirectory data;
  const auto result = RunDriver(
      "scene GameScene\nframes 0\nseconds 0\nseconds 0.25\ntouch began -1.5e3 2E3 9\ntouch ended -1.5e3 2E3 9\n"
      "place 2 -100 100\nhat 0\ndump\n",
      data);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.dumps.size(), 1u);
}

// Paths the program is handed at start-up: each must be refused at once with exit code 2, and a FIFO
// must not hold the start (the run is stopped after a few seconds and would read as 124).
TEST(HostileCommandLine, UnusableDataDirectoriesAndScriptsAreRefusedAtStartUp) {
  namespace fs = std::filesystem;
  DataDirectory data;
  const std::string file = data.file("plain-file");
  const std::string fifo = data.file("fifo");
  const std::string script = data.file("good-script.txt");
  std::ofstream(file) << "not a directory";
  std::ofstream(script) << "frames 1\n";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string records = data.file("records");
  fs::create_directories(records);

  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--headless", "--script", script, "--data-dir", ""}, "--data-dir needs a directory"},
      {{"--headless", "--script", script, "--data-dir", file}, "is not a directory"},
      {{"--headless", "--script", script, "--data-dir", file + "/below"}, "is not a directory"},
      {{"--headless", "--script", data.path(), "--data-dir", records}, "is not a regular file"},
      {{"--headless", "--script", fifo, "--data-dir", records}, "is not a regular file"},
      {{"--headless", "--script", "/dev/zero", "--data-dir", records}, "is not a regular file"},
      {{"--headless", "--script", data.file("missing.txt"), "--data-dir", records}, "cannot read the script"},
  };
  for (const Case& c : cases) {
    const auto result = RunProgram(c.arguments, data, 10);
    EXPECT_EQ(result.exitCode, 2) << c.message << ": " << result.errors;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
  }
  EXPECT_TRUE(fs::is_empty(records)) << "a refused start writes no record";

  const auto good = RunProgram({"--headless", "--script", script, "--data-dir", records + "/new/deeper"}, data, 10);
  EXPECT_EQ(good.exitCode, 0) << good.errors;
  EXPECT_TRUE(fs::is_directory(records + "/new/deeper"));
}

}  // namespace
}  // namespace gridfall::testing
