// Reads the program's options and finds the desktop's persistent data directory.
#include "app/CommandLine.h"

#include <cstdlib>

namespace gridfall {

namespace {

bool ParseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  try {
    seed = std::stoull(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error) {
  CommandLine options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--script" && hasValue) {
      options.script = arguments[++i];
    } else if (argument == "--data-dir" && hasValue) {
      options.dataDirectory = arguments[++i];
    } else if (argument == "--seed" && hasValue) {
      std::uint64_t seed = 0;
      if (!ParseSeed(arguments[++i], seed)) {
        error = "--seed takes a whole number, not '" + arguments[i] + "'";
        return options;
      }
      options.seed = seed;
    } else {
      const bool takesValue = argument == "--script" || argument == "--data-dir" || argument == "--seed";
      error = takesValue ? "option '" + argument + "' needs a value" : "unknown option '" + argument + "'";
      return options;
    }
  }
  if (options.headless && !options.script) error = "--headless needs --script FILE";
  return options;
}

const char* CommandLine::Usage() {
  return "usage: gridfall [--headless] [--script FILE|-] [--seed N] [--data-dir DIR]";
}

std::string DefaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/gridfall";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/gridfall";
}

}  // namespace gridfall
