// gridfall-server: the leaderboard and remote configuration server, started from the command line.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "server/ApiServer.h"
#include "server/ReportStream.h"
#include "server/ServerOptions.h"
#include "server/Tickets.h"

using namespace gridfall::server;

namespace {

void LogLine(const std::string& line) {
  // The whole line goes out in one fprintf call, which locks the stream, so lines logged by
  // different threads do not mix.
  std::fprintf(stderr, "gridfall-server: %s\n", line.c_str());
  std::fflush(stderr);
}

// Ctrl-C and a polite kill stop the server between requests, from a thread that waits for them.
std::thread StopOnSignal(ApiServer& server) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // The signals must be blocked before the thread below is made: it inherits this mask, as do
  // threads this one starts later. A blocked signal stays pending until sigwait takes it;
  // unblocked, its default action would end the process at once.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // The signal set is copied because this function returns while the thread still waits. The
  // server is held by reference, so the thread must be joined before the server is destroyed.
  return std::thread([signals, &server] {
    int received = 0;
    sigwait(&signals, &received);
    LogLine("stopping");
    server.Stop();
  });
}

// Thousands of open connections need as many descriptors: take all that the system allows.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // Nothing to do when the limit cannot be read or the soft limit already equals the hard one.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  // A process may raise its soft limit up to the hard one without privileges. If that fails, the
  // server still starts, with the old limit.
  limit.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) LogLine("cannot raise the limit of open files");
}

}  // namespace

// Exits with 2 for a bad command line, key file or configuration, with 1 when the server cannot
// listen, stops serving on its own or an exception arrives, and with 0 after help or a requested
// stop.
int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "gridfall-server: " << error << "\n" << ServerUsage();
    return 2;
  }
  if (options->help) {
    std::cout << ServerUsage();
    return 0;
  }
  RaiseDescriptorLimit();
  std::string ticketKey;
  if (!options->ticketKeyFile.empty()) {
    try {
      ticketKey = Tickets::ReadKeyFile(options->ticketKeyFile);
    } catch (const std::exception& failure) {
      LogLine(failure.what());
      return 2;
    }
  } else if (options->store.rfind("redis", 0) == 0) {
    LogLine("no --ticket-key-file: over Redis no tickets are dealt, and every game reports unticketed");
  } else {
    LogLine("no --ticket-key-file: tickets are signed with a key made at start and hold on this process only");
  }
  try {
    auto store = OpenStore(options->store, options->storeOptions);
    RemoteConfigFile config(options->configFile, LogLine);
    if (!config.Load(error)) {
      LogLine("bad configuration: " + error);
      return 2;
    }
    ApiSettings settings = options->api;
    settings.ticketKey = ticketKey;
    settings.dealTickets = !ticketKey.empty() || options->store.rfind("redis", 0) != 0;
    std::unique_ptr<ReportStream> stream;
    if (VerifiesByStream(*options)) {
      stream =
          std::make_unique<ReportStream>(RedisTarget::Parse(options->store), options->verifyTimeoutSeconds, LogLine);
      // The callback refers to the stream variable itself. It is declared before the server and so
      // destroyed after it, which keeps the reference good for as long as the server can submit
      // reports.
      settings.reports = [&stream](const ScoreReport& report) { return stream->Submit(report); };
    }
    ApiServer server(*store, config, settings, LogLine);
    // Bind answers with the port in use, or a negative number on failure; the log line below shows
    // that answer, not the option.
    const int port = server.Bind(options->host, options->port);
    if (port < 0) {
      LogLine("cannot listen on " + options->host + ":" + std::to_string(options->port));
      return 1;
    }
    // Started only once Bind has succeeded: the return above would otherwise destroy a thread
    // still waiting to be joined, which terminates the program.
    std::thread stopper = StopOnSignal(server);
    LogLine(std::string("listening on ") + (server.tls() ? "https://" : "http://") + options->host + ":" +
            std::to_string(port) + " with store " + options->store +
            (stream ? ", reports verified by gridfall-verifier" : ""));
    const bool served = server.Serve();
    // When the server failed on its own, wake the signal thread so that it can end.
    if (!served) kill(getpid(), SIGTERM);
    // Both ways out of Serve come through here. The thread still uses the server, so it has to end
    // before the server goes out of scope.
    stopper.join();
    return served ? 0 : 1;
  } catch (const std::exception& failure) {
    LogLine(failure.what());
    return 1;
  }
}
