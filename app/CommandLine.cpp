// Reads the program's options and checks the script file they name.
#include "app/CommandLine.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "services/ServicesSettings.h"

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
      // An empty name would put the record files in the root directory.
      if (arguments[++i].empty()) {
        error = "--data-dir needs a directory, not an empty name";
        return options;
      }
      options.dataDirectory = arguments[i];
    } else if (argument == "--store" && hasValue) {
      options.storeAddress = arguments[++i];
    } else if (argument == "--seed" && hasValue) {
      std::uint64_t seed = 0;
      if (!ParseSeed(arguments[++i], seed)) {
        error = "--seed takes a whole number, not '" + arguments[i] + "'";
        return options;
      }
      options.seed = seed;
    } else if (argument == "--server" && hasValue) {
      if (!ServicesSettings::IsServerUrl(arguments[++i])) {
        error = "--server takes an http:// or https:// address, not '" + arguments[i] + "'";
        return options;
      }
      options.server = arguments[i];
    } else {
      const bool takesValue = argument == "--script" || argument == "--data-dir" || argument == "--seed" ||
                              argument == "--server" || argument == "--store";
      error = takesValue ? "option '" + argument + "' needs a value" : "unknown option '" + argument + "'";
      return options;
    }
  }
  if (options.headless && !options.script) error = "--headless needs --script FILE";
  return options;
}

const char* CommandLine::Usage() {
  return "usage: gridfall [--headless] [--script FILE|-] [--seed N] [--data-dir DIR] [--server URL] [--store https://HOST]";
}

std::string ScriptFileProblem(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return "cannot read the script '" + path + "': " + std::generic_category().message(errno);
  if (!S_ISREG(status.st_mode)) return "the script '" + path + "' is not a regular file";
  if (::access(path.c_str(), R_OK) != 0) return "cannot read the script '" + path + "': permission denied";
  return "";
}

}  // namespace gridfall
