// The command-line reading that gridfall-server and gridfall-verifier share.
#include "server/OptionList.h"

namespace gridfall::server {

// Walks the arguments once from left to right, setting a flag or handing the following argument to
// a setter, and stops at the first problem. Options before that point have already taken effect
// when it returns false. A name present in both maps is treated as a flag.
bool ReadOptionList(const std::vector<std::string>& arguments, const std::map<std::string, OptionSetter>& setters,
                    const std::map<std::string, bool*>& flags, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (const auto flag = flags.find(name); flag != flags.end()) {
      *flag->second = true;
      continue;
    }
    const auto setter = setters.find(name);
    if (setter == setters.end()) {
      error = "unknown option '" + name + "'";
      return false;
    }
    if (i + 1 >= arguments.size()) {
      error = name + " needs a value";
      return false;
    }
    // The increment consumes the value, so it is not read as an option next, even if it begins
    // with dashes.
    if (!setter->second(arguments[++i])) {
      error = "bad value '" + arguments[i] + "' for " + name;
      return false;
    }
  }
  return true;
}

}  // namespace gridfall::server
