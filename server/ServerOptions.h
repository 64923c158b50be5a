// The command line of gridfall-server.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/ApiServer.h"
#include "server/Store.h"

namespace gridfall::server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string store = "sqlite:gridfall-server.db";
  StoreOptions storeOptions;
  std::string configFile;
  std::string ticketKeyFile;  // the tickets' signing key is read from it at start
  ApiSettings api;
  // "stream" (the default with Redis): reports go to the gridfall-verifier workers; "inline": this
  // server verifies them itself, as it always does with SQLite.
  std::string verify;
  double verifyTimeoutSeconds = 5;  // how long a report waits for a worker's answer before 503
  bool help = false;
};

// Parses the arguments after the program name; on a bad one returns none and sets `error`.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments, std::string& error);

const char* ServerUsage();

// True when the options send reports through the Redis stream.
bool VerifiesByStream(const ServerOptions& options);

}  // namespace gridfall::server
