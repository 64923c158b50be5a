// The report stream's run of gridfall-load: how many reports one gridfall-verifier ranks a second.
#pragma once

#include <string>

namespace gridfall::load {

struct StreamLoadSettings {
  double seconds = 5;
  int clients = 32;
  int reports = 3000;  // entries the worker drains
  std::string server;
  std::string verifier;
};

// Fills the stream of a fresh Redis with long bot games' reports and times one worker (one consumer,
// then the default two) draining it; then reports through a server with --verify stream and one
// worker, beside the same server verifying inline. Prints the figures and the 200 a second target.
bool LoadReportStream(const StreamLoadSettings& settings);

}  // namespace gridfall::load
