// Plays the gridfall program interactively: commands go to its standard input, dumps come back at once.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/DriverRun.h"

namespace gridfall::testing {

class DriverSession {
 public:
  // Headless by default; a windowed session needs a display.
  enum class Screen { Headless, Window };
  // `extra` goes on the command line after the driver's own options (a "--server URL", say).
  DriverSession(const DataDirectory& data, unsigned seed, const std::vector<std::string>& extra = {},
                Screen screen = Screen::Headless);
  ~DriverSession();  // closes the program's input and waits for it
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  void Send(const std::string& commands);
  // Sends "dump" and reads the line it prints.
  nlohmann::json Dump();
  // Closes the input and returns the program's exit code.
  int Finish();
  // Ends the program with SIGKILL, as a crash or a phone reclaiming the app would, and reaps it.
  void Kill();

 private:
  int pid_ = -1;
  int toProgram_ = -1;
  int fromProgram_ = -1;
  std::string pending_;
};

}  // namespace gridfall::testing
