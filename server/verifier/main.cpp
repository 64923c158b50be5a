// gridfall-verifier: a worker of the report stream's consumer group, started from the command line.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "server/Tickets.h"
#include "server/VerifierOptions.h"
#include "server/VerifierWorker.h"

using namespace gridfall::server;

namespace {

void LogLine(const std::string& line) {
  std::fprintf(stderr, "gridfall-verifier: %s\n", line.c_str());
  std::fflush(stderr);
}

// The process id tells apart verifiers on one host: host "node1" and process 4242 give
// "node1-4242".
std::string DefaultName() {
  char host[256] = {};
  // The last byte is kept back from gethostname and stays zero, so even a cut-off name is
  // terminated. On failure the name starts with "verifier" instead.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return std::string(host[0] ? host : "verifier") + "-" + std::to_string(getpid());
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseVerifierOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "gridfall-verifier: " << error << "\n" << VerifierUsage();
    return 2;
  }
  if (options->help) {
    std::cout << VerifierUsage();
    return 0;
  }
  if (!options->ticketKeyFile.empty()) {
    try {
      options->worker.ticketKey = Tickets::ReadKeyFile(options->ticketKeyFile);
    } catch (const std::exception& failure) {
      LogLine(failure.what());
      return 2;
    }
  } else {
    LogLine("no --ticket-key-file: reports sent with a ticket are refused, as no server's ticket reads here");
  }
  // Ctrl-C and a polite kill end the workers after the report each is on.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the store, the pool and the worker threads are made, so that threads started
  // from here inherit the mask and the signal waits for sigwait below.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    auto store = OpenStore(options->store, options->storeOptions);
    auto pool = std::make_shared<RedisPool>(RedisTarget::Parse(options->store));
    // Made here, before any worker, so that a Redis that cannot be reached at start ends the
    // program with 1. Once running, a worker waits and tries again instead.
    VerifierWorker::EnsureGroup(*pool);
    const std::string name = options->name.empty() ? DefaultName() : options->name;
    std::vector<std::unique_ptr<VerifierWorker>> workers;
    std::vector<std::thread> threads;
    for (int i = 0; i < options->threads; ++i) {
      VerifierSettings settings = options->worker;
      // Each worker gets its own copy of the settings with a distinct name, such as "node1-4242-0"
      // and "node1-4242-1", because the group keeps pending entries by consumer name.
      settings.consumer = name + "-" + std::to_string(i);
      workers.push_back(std::make_unique<VerifierWorker>(*store, pool, settings, LogLine));
    }
    // Threads start only after the vector of workers is complete: each holds a reference to its
    // element, which a growing vector would move.
    for (auto& worker : workers) threads.emplace_back([&worker] { worker->Run(); });
    LogLine("verifying reports from " + options->store + " as " + name + " (" + std::to_string(options->threads) +
            " consumers)");
    int received = 0;
    sigwait(&signals, &received);
    LogLine("stopping");
    // Every worker is told to stop before the first join, so they wind down side by side. Stop
    // only sets a flag; Run sees it after the current report, or once a blocking read of at most a
    // second returns. Entries read but not handled stay pending in the group.
    for (auto& worker : workers) worker->Stop();
    // The workers, the pool and the store are used until these joins return, so they must not be
    // destroyed earlier.
    for (auto& thread : threads) thread.join();
    return 0;
  } catch (const std::exception& failure) {
    LogLine(failure.what());
    return 1;
  }
}
