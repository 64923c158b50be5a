// The command-line reading that gridfall-server and gridfall-verifier share: "--name value" pairs and flags.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gridfall::server {

// Takes an option's value; false when the value is bad.
using OptionSetter = std::function<bool(const std::string&)>;

// Reads `arguments` into the setters (options with a value) and the flags (options without one). False,
// with `error` saying why, at an unknown option, a missing value or a bad one.
bool ReadOptionList(const std::vector<std::string>& arguments, const std::map<std::string, OptionSetter>& setters,
                    const std::map<std::string, bool*>& flags, std::string& error);

}  // namespace gridfall::server
