// Child processes on loopback ports: fork and exec, a connect loop to wait, SIGTERM to stop.
#include "tests/support/LocalServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace gridfall::local {

namespace {

// Port and address go in network byte order. Port 0 is allowed and lets the kernel choose one on
// bind.
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A fresh directory under the system's temporary directory, for one local server's files.
std::string TemporaryDirectory(const std::string& prefix) {
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, and `pattern` then
  // holds the real name. On failure the result is empty.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

void RemoveTree(const std::string& path) {
  // With an error code remove_all reports failure without throwing a filesystem error, which
  // matters because destructors call this. An empty path means the directory was never made.
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

}  // namespace

// Binds to port 0 and asks the socket which port it received. The socket is closed again so that
// the server can bind the port itself; nothing reserves the number in between. The result is -1 if
// a step fails.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = -1;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) close(fd);
  return port;
}

bool WaitForPort(int port, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // Each attempt uses a new socket, since one whose connect failed cannot be relied on for
    // another try.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

LocalProcess::LocalProcess(const std::vector<std::string>& argv, const std::string& errorFile) {
  std::vector<char*> pointers;
  // The pointers refer to the strings in `argv` and are prepared before the fork; the child's copy
  // of the memory keeps them valid up to execvp. The list must end with a null pointer.
  for (const auto& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    if (!errorFile.empty()) {
      // The log is opened for appending, so several processes given the same file add to it
      // instead of erasing it.
      const int log = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (log >= 0) dup2(log, STDERR_FILENO);
    }
    execvp(pointers[0], pointers.data());
    // Reached only if execvp fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, which would otherwise run or be written twice; 127 is the shell's status for a
    // command not found.
    _exit(127);
  }
}

LocalProcess::~LocalProcess() { Stop(); }

LocalProcess::LocalProcess(LocalProcess&& other) noexcept : pid_(other.pid_), exitStatus_(other.exitStatus_) {
  // The source gives up the process, or its destructor would stop the child that now belongs to
  // this object.
  other.pid_ = -1;
}

LocalProcess& LocalProcess::operator=(LocalProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is stopped before its id is overwritten, as nothing could stop or reap
    // it afterwards.
    Stop();
    pid_ = other.pid_;
    exitStatus_ = other.exitStatus_;
    other.pid_ = -1;
  }
  return *this;
}

// Collects the child if it has ended. With WNOHANG waitpid returns 0 for a live child, so the
// result is false; with 0 it blocks. Clearing pid_ keeps later signals from hitting an unrelated
// process that was given the same id. A child ended by a signal has no exit code and is recorded
// as -1.
bool LocalProcess::Reap(int options) {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, options) != pid_) return false;
  pid_ = -1;
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

// Asking has a side effect: a child that has ended is reaped here and its exit status kept for
// Stop or Wait.
bool LocalProcess::running() { return pid_ > 0 && !Reap(WNOHANG); }

// Asks with SIGTERM and gives the child 250 checks of 20 ms, about five seconds, before SIGKILL.
// For a child already reaped it returns the stored status, so a repeated call does no harm.
int LocalProcess::Stop() {
  if (pid_ <= 0) return exitStatus_;
  kill(pid_, SIGTERM);
  for (int waited = 0; waited < 250; ++waited) {
    if (Reap(WNOHANG)) return exitStatus_;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  Reap(0);
  // The child may have exited by itself just before SIGKILL, and Reap would then store its own
  // code; -1 still tells the caller that the grace period ran out.
  exitStatus_ = -1;
  return exitStatus_;
}

// Ends the child without the chance to clean up that Stop gives, as in a crash.
void LocalProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Reap(0);
  exitStatus_ = -1;
}

int LocalProcess::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (Reap(WNOHANG)) return exitStatus_;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Past the deadline the child is stopped, so the call can last some five seconds longer than
  // `seconds`. If it was already reaped, Stop just returns the stored status.
  return Stop();
}

LocalRedis::LocalRedis(std::vector<std::string> extraArguments)
    : port_(FreeLoopbackPort()), directory_(TemporaryDirectory("gridfall-redis")) {
  ready_ = Restart(std::move(extraArguments));
}

LocalRedis::~LocalRedis() {
  // The server has to be gone before its directory is removed, since it could still be writing
  // there.
  process_.Stop();
  RemoveTree(directory_);
}

// Port and directory stay the same, so clients find the server again and it loads the append-only
// file of the previous run. The new extra arguments replace the earlier ones instead of adding to
// them.
bool LocalRedis::Restart(std::vector<std::string> extraArguments) {
  extraArguments_ = std::move(extraArguments);
  process_.Stop();
  // Snapshots are off and the append-only file is on, so that file carries the data over a
  // restart. Without daemonizing, the forked child stays the server itself and pid_ remains the
  // right process to signal.
  std::vector<std::string> argv = {
      "redis-server", "--port", std::to_string(port_), "--bind",   "127.0.0.1",  "--dir",   directory_,    "--save", "",
      "--appendonly", "yes",    "--appendfsync",       "everysec", "--loglevel", "warning", "--daemonize", "no"};
  argv.insert(argv.end(), extraArguments_.begin(), extraArguments_.end());
  process_ = LocalProcess(argv);
  return process_.started() && WaitForPort(port_, 10);
}

LocalSentinel::LocalSentinel(int primaryPort, const std::string& name, int quorum, int downAfterMs)
    : port_(FreeLoopbackPort()), directory_(TemporaryDirectory("gridfall-sentinel")) {
  // Sentinel rewrites its configuration file as it learns, so each gets its own.
  const std::string config = directory_ + "/sentinel.conf";
  if (FILE* file = std::fopen(config.c_str(), "w")) {
    // The monitor line comes first because the later lines refer to the primary by the name it
    // introduces. The quorum is the number of sentinels that must agree that the primary is down;
    // the times are in milliseconds.
    std::fprintf(file,
                 "port %d\nbind 127.0.0.1\ndir %s\nsentinel monitor %s 127.0.0.1 %d %d\n"
                 "sentinel down-after-milliseconds %s %d\nsentinel failover-timeout %s 2000\n"
                 "sentinel parallel-syncs %s 1\n",
                 port_, directory_.c_str(), name.c_str(), primaryPort, quorum, name.c_str(), downAfterMs, name.c_str(),
                 name.c_str());
    std::fclose(file);
  }
  process_ = LocalProcess({"redis-sentinel", config, "--loglevel", "warning"});
  ready_ = process_.started() && WaitForPort(port_, 10);
}

LocalSentinel::~LocalSentinel() {
  process_.Stop();
  RemoveTree(directory_);
}

LocalGridfallServer::LocalGridfallServer(const std::string& binary, std::vector<std::string> arguments)
    : port_(FreeLoopbackPort()) {
  std::vector<std::string> argv = {binary, "--host", "127.0.0.1", "--port", std::to_string(port_)};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_ = LocalProcess(argv);
  // A child that exits at once (a bad command line) is not waited for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waiting in slices of 0.05 seconds lets the loop notice a dead child soon instead of using up
  // the ten seconds. ready_ stays false then.
  while (process_.running() && std::chrono::steady_clock::now() < deadline) {
    if (WaitForPort(port_, 0.05)) {
      ready_ = true;
      break;
    }
  }
}

namespace {

// One command on a short-lived connection; the reply, or none when Redis cannot be asked.
std::unique_ptr<redisReply, void (*)(void*)> AskRedis(int port, const std::vector<std::string>& arguments) {
  std::unique_ptr<redisReply, void (*)(void*)> none(nullptr, freeReplyObject);
  redisContext* context = redisConnect("127.0.0.1", port);
  // hiredis reports a failed connection through `err` on a context that must still be freed, and
  // returns null only if it could not allocate one.
  if (!context || context->err) {
    redisFree(context);
    return none;
  }
  // A Redis with a password is asked with the one the servers take from the environment.
  if (const char* password = getenv("GRIDFALL_REDIS_PASSWORD"); password && *password)
    freeReplyObject(redisCommand(context, "AUTH %s", password));
  // Passing lengths sends each argument as it is, so spaces or empty text inside one cannot split
  // or shift the command.
  std::vector<const char*> pointers;
  std::vector<std::size_t> lengths;
  for (const auto& argument : arguments) {
    pointers.push_back(argument.data());
    lengths.push_back(argument.size());
  }
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(context, static_cast<int>(arguments.size()), pointers.data(), lengths.data()));
  // The reply has its own memory, so it stays valid after the connection is closed. It is null if
  // the command got no reply.
  redisFree(context);
  return {reply, freeReplyObject};
}

}  // namespace

// Without a consumer it returns the whole group's pending count; with one it counts that
// consumer's entries, up to the 1000 the command asks for. An error reply, as for a missing group,
// is no array and gives -1.
long PendingReports(int redisPort, const std::string& consumer) {
  std::vector<std::string> command = {"XPENDING", "gridfall:reports", "gridfall-verifiers"};
  if (!consumer.empty()) command.insert(command.end(), {"-", "+", "1000", consumer});
  const auto reply = AskRedis(redisPort, command);
  if (!reply || reply->type != REDIS_REPLY_ARRAY) return -1;
  // The summary form starts with the count; the extended form lists one entry per element.
  if (consumer.empty()) return reply->elements > 0 ? static_cast<long>(reply->element[0]->integer) : -1;
  return static_cast<long>(reply->elements);
}

LocalVerifier::LocalVerifier(const std::string& binary, int redisPort, const std::string& name,
                             std::vector<std::string> arguments, const std::string& logFile) {
  std::vector<std::string> argv = {binary, "--store", "redis://127.0.0.1:" + std::to_string(redisPort), "--name", name};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_ = LocalProcess(argv, logFile);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (process_.running() && std::chrono::steady_clock::now() < deadline) {
    // A verifier is given no port to connect to, so readiness is read from Redis: it is up once
    // its first consumer is listed, for example "v-0" for the name "v". Until the group exists the
    // reply is an error and the loop tries again.
    const auto consumers = AskRedis(redisPort, {"XINFO", "CONSUMERS", "gridfall:reports", "gridfall-verifiers"});
    if (consumers && consumers->type == REDIS_REPLY_ARRAY) {
      for (std::size_t i = 0; i < consumers->elements && !ready_; ++i) {
        const redisReply* fields = consumers->element[i];
        // Each consumer is a flat list of names and values, hence the step of two. The value is
        // read as text only after its name matched, because the other values can be integers,
        // which have no string.
        for (std::size_t f = 0; f + 1 < fields->elements; f += 2)
          if (std::string(fields->element[f]->str) == "name" && std::string(fields->element[f + 1]->str) == name + "-0")
            ready_ = true;
      }
    }
    if (ready_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace gridfall::local
