// The options of the gridfall program, read from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gridfall {

struct CommandLine {
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<std::uint64_t> seed;
  std::optional<std::string> dataDirectory;
  std::optional<std::string> server;        // the leaderboard server; otherwise the settings file decides
  std::optional<std::string> storeAddress;  // the store's web address for the rate button
  std::optional<std::string> replay;        // a replay file to watch
  // The replay of the local board's game at a rank, written to a file; then the program ends.
  struct ReplayExport {
    std::string board;
    int rank = 1;
    std::string file;
  };
  std::optional<ReplayExport> exportReplay;
  std::optional<std::string> importReplay;  // a replay file whose game joins the local board

  // Parses argv; on a bad option `error` says what is wrong.
  static CommandLine Parse(const std::vector<std::string>& arguments, std::string& error);
  static const char* Usage();
};

// Why the script at `path` cannot be run: the empty string for a readable regular file. Checked
// before the file is opened, so a FIFO nobody writes cannot hold the start.
std::string ScriptFileProblem(const std::string& path);

}  // namespace gridfall
