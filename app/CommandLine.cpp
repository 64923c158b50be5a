// Reads the program's options and checks the script file they name.
#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "services/ServicesSettings.h"

namespace gridfall {

namespace {

// Only digits get through, so a sign, a space or a "0x" prefix is refused before std::stoull could
// accept part of it. `seed` is written only on success. The RANK of --export-replay is read here
// too.
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // A digit string above 18446744073709551615 does not fit 64 bits; std::stoull throws, and the
  // caller gets false.
  try {
    seed = std::stoull(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Walks the arguments once, moving `i` past each value it takes. The first bad option ends the
// walk with `error` set and the options read so far. `error` is never cleared here, so the caller
// passes it in empty. A repeated option keeps its last value.
CommandLine CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error) {
  CommandLine options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Says only that another argument follows, whatever it looks like: "--script --headless" takes
    // "--headless" as the script's name.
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
      // The check above already moved `i` onto the value, so it is not advanced again.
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
    } else if (argument == "--replay" && hasValue) {
      options.replay = arguments[++i];
    } else if (argument == "--import-replay" && hasValue) {
      options.importReplay = arguments[++i];
    } else if (argument == "--export-replay" && i + 3 < arguments.size()) {
      std::uint64_t rank = 0;
      // The upper bound also keeps the rank within an int for the cast below.
      if (!ParseSeed(arguments[i + 2], rank) || rank < 1 || rank > 1000000) {
        error = "--export-replay takes BOARD RANK FILE with a RANK from 1, not '" + arguments[i + 2] + "'";
        return options;
      }
      options.exportReplay = ReplayExport{arguments[i + 1], static_cast<int>(rank), arguments[i + 3]};
      // With "--export-replay classic 2 out" at index 0, `i` becomes 3 here and the loop's own
      // step goes to 4, the next option.
      i += 3;
    } else if (argument == "--server" && hasValue) {
      if (!ServicesSettings::IsServerUrl(arguments[++i])) {
        error = "--server takes an http:// or https:// address, not '" + arguments[i] + "'";
        return options;
      }
      options.server = arguments[i];
    } else {
      // A known option lands here only when too few arguments follow it, such as --export-replay
      // with BOARD and RANK but no FILE. A new option with a value belongs in this list too, or
      // its missing value is reported as an unknown option.
      const bool takesValue = argument == "--script" || argument == "--data-dir" || argument == "--seed" ||
                              argument == "--server" || argument == "--store" || argument == "--replay" ||
                              argument == "--import-replay" || argument == "--export-replay";
      error = takesValue ? "option '" + argument + "' needs a value" : "unknown option '" + argument + "'";
      return options;
    }
  }
  // Checks between options wait until the whole line is read, so their order on it does not
  // matter.
  if (options.headless && !options.script) error = "--headless needs --script FILE";
  // Each option given counts as 1, so a sum of 2 or 3 is refused; this message replaces the one
  // above when both apply.
  if ((options.exportReplay ? 1 : 0) + (options.importReplay ? 1 : 0) + (options.replay ? 1 : 0) > 1)
    error = "--replay, --export-replay and --import-replay go one at a time";
  return options;
}

const char* CommandLine::Usage() {
  return "usage: gridfall [--headless] [--script FILE|-] [--seed N] [--data-dir DIR] [--server URL] [--store "
         "https://HOST]\n"
         "       gridfall [--headless --script FILE] --replay FILE\n"
         "       gridfall [--data-dir DIR] --export-replay classic|bomb|hard RANK FILE\n"
         "       gridfall [--data-dir DIR] --import-replay FILE";
}

// The path is taken literally, so "-" would be looked up here as a file of that name.
std::string ScriptFileProblem(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file passes.
  if (::stat(path.c_str(), &status) != 0)
    return "cannot read the script '" + path + "': " + std::generic_category().message(errno);
  if (!S_ISREG(status.st_mode)) return "the script '" + path + "' is not a regular file";
  if (::access(path.c_str(), R_OK) != 0) return "cannot read the script '" + path + "': permission denied";
  return "";
}

}  // namespace gridfall
