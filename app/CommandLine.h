// The options of the gridfall program, read from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gridfall {

struct CommandLine {
  bool headless = false;
  std::optional<std::string> script;   // a file, or "-" for standard input
  std::optional<std::uint64_t> seed;
  std::optional<std::string> dataDirectory;

  // Parses argv; on a bad option `error` says what is wrong.
  static CommandLine Parse(const std::vector<std::string>& arguments, std::string& error);
  static const char* Usage();
};

// The persistent data directory: $XDG_DATA_HOME/gridfall, else ~/.local/share/gridfall.
std::string DefaultDataDirectory();

}  // namespace gridfall
