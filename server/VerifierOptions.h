// The command line of gridfall-verifier.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/Store.h"
#include "server/VerifierWorker.h"

namespace gridfall::server {

struct VerifierOptions {
  std::string store = "redis://127.0.0.1:6379";
  StoreOptions storeOptions;
  int threads = 2;   // consumers in this process, each with its own name in the group
  std::string name;  // the consumers' names start with it; the host and process id by default
  VerifierSettings worker;
  std::string ticketKeyFile;  // the servers' ticket key is read from it at start
  bool help = false;
};

// Parses the arguments after the program name; on a bad one returns none and sets `error`.
std::optional<VerifierOptions> ParseVerifierOptions(const std::vector<std::string>& arguments, std::string& error);

const char* VerifierUsage();

}  // namespace gridfall::server
