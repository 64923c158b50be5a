// Local servers for tests and the load tool: a child process on a free loopback port, waited for and stopped.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace gridfall::local {

// A loopback port that was free a moment ago (the kernel's choice for a socket bound to port 0).
int FreeLoopbackPort();

// True once a TCP connection to 127.0.0.1:`port` succeeds, false after `seconds`.
bool WaitForPort(int port, double seconds);

// A child process, stopped (SIGTERM, then SIGKILL after a grace time) when the object goes.
class LocalProcess {
 public:
  LocalProcess() = default;
  // Starts `argv[0]` (searched on PATH) with the rest as its arguments; standard output is dropped,
  // and standard error goes to `errorFile` when one is named.
  explicit LocalProcess(const std::vector<std::string>& argv, const std::string& errorFile = "");
  ~LocalProcess();
  LocalProcess(LocalProcess&& other) noexcept;
  LocalProcess& operator=(LocalProcess&& other) noexcept;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool running();
  // Stops the child and returns its exit status (-1 when it was killed or never started).
  int Stop();
  // Waits up to `seconds` for the child to end by itself, then stops it; returns as Stop does.
  int Wait(double seconds);
  // Ends the child at once with SIGKILL, as a crash or a power cut would, and reaps it.
  void Kill();

 private:
  // Reaps the child if it ended; true when it did (its status is then kept in exitStatus_).
  bool Reap(int options);

  pid_t pid_ = -1;
  int exitStatus_ = -1;
};

// A throwaway redis-server on a free port, with its own data directory (removed when the object
// goes). It keeps an append-only file synced every second, as a production Redis must; the extra
// arguments go after ours and so win ("--appendonly", "no" for a volatile one).
class LocalRedis {
 public:
  explicit LocalRedis(std::vector<std::string> extraArguments = {});
  ~LocalRedis();
  LocalRedis(const LocalRedis&) = delete;
  LocalRedis& operator=(const LocalRedis&) = delete;

  bool ready() const { return ready_; }
  int port() const { return port_; }
  std::string storeSpec() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  const std::string& directory() const { return directory_; }
  void Stop() { process_.Stop(); }
  // Ends it with SIGKILL, keeping its data directory.
  void Kill() { process_.Kill(); }
  // Starts it again on the same port and directory (after a Kill or a Stop); true once it answers.
  // `extraArguments` replace those given at first.
  bool Restart(std::vector<std::string> extraArguments);
  bool Restart() { return Restart(extraArguments_); }

 private:
  int port_;
  std::string directory_;
  std::vector<std::string> extraArguments_;
  LocalProcess process_;
  bool ready_ = false;
};

// A redis-sentinel on a free port watching the primary on `primaryPort` under `name`, with a
// quorum of `quorum`, quick to act: down after `downAfterMs`, a failover at most every 2 s.
class LocalSentinel {
 public:
  LocalSentinel(int primaryPort, const std::string& name, int quorum, int downAfterMs = 1000);
  ~LocalSentinel();
  LocalSentinel(const LocalSentinel&) = delete;
  LocalSentinel& operator=(const LocalSentinel&) = delete;

  bool ready() const { return ready_; }
  int port() const { return port_; }

 private:
  int port_;
  std::string directory_;
  LocalProcess process_;
  bool ready_ = false;
};

// The gridfall-server binary on a free port with the given extra arguments.
class LocalGridfallServer {
 public:
  // Waits until the port answers; `ready` is false when it never did (a bad command line, say).
  LocalGridfallServer(const std::string& binary, std::vector<std::string> arguments);
  bool ready() const { return ready_; }
  int port() const { return port_; }
  pid_t pid() const { return process_.pid(); }
  int Stop() { return process_.Stop(); }
  int Wait(double seconds) { return process_.Wait(seconds); }
  void Kill() { process_.Kill(); }

 private:
  int port_;
  LocalProcess process_;
  bool ready_ = false;
};

// The gridfall-verifier binary over the Redis on `redisPort`, its consumers named NAME-0, NAME-1...
class LocalVerifier {
 public:
  // Waits until its first consumer has joined the group (it has read the stream once); `ready`
  // is false when it never did.
  // Its log goes to `logFile` when one is named.
  LocalVerifier(const std::string& binary, int redisPort, const std::string& name, std::vector<std::string> arguments,
                const std::string& logFile = "");
  bool ready() const { return ready_; }
  pid_t pid() const { return process_.pid(); }
  int Stop() { return process_.Stop(); }
  void Kill() { process_.Kill(); }

 private:
  LocalProcess process_;
  bool ready_ = false;
};

// How many of the report stream's entries are pending with the consumer `consumer` (all of them
// when it is empty), as XPENDING counts them on the Redis at `redisPort`; -1 when it cannot ask.
long PendingReports(int redisPort, const std::string& consumer = "");

}  // namespace gridfall::local
