// Child processes on loopback ports: fork and exec, a connect loop to wait, SIGTERM to stop.
#include "tests/support/LocalServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace gridfall::local {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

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
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

LocalProcess::LocalProcess(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const auto& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execvp(pointers[0], pointers.data());
    _exit(127);
  }
}

LocalProcess::~LocalProcess() { Stop(); }

LocalProcess::LocalProcess(LocalProcess&& other) noexcept : pid_(other.pid_), exitStatus_(other.exitStatus_) {
  other.pid_ = -1;
}

LocalProcess& LocalProcess::operator=(LocalProcess&& other) noexcept {
  if (this != &other) {
    Stop();
    pid_ = other.pid_;
    exitStatus_ = other.exitStatus_;
    other.pid_ = -1;
  }
  return *this;
}

bool LocalProcess::Reap(int options) {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, options) != pid_) return false;
  pid_ = -1;
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

bool LocalProcess::running() { return pid_ > 0 && !Reap(WNOHANG); }

int LocalProcess::Stop() {
  if (pid_ <= 0) return exitStatus_;
  kill(pid_, SIGTERM);
  for (int waited = 0; waited < 250; ++waited) {
    if (Reap(WNOHANG)) return exitStatus_;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  Reap(0);
  exitStatus_ = -1;
  return exitStatus_;
}

int LocalProcess::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (Reap(WNOHANG)) return exitStatus_;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Stop();
}

LocalRedis::LocalRedis(std::vector<std::string> extraArguments) : port_(FreeLoopbackPort()) {
  std::vector<std::string> argv = {"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save",
                                   "", "--appendonly", "no", "--loglevel", "warning", "--daemonize", "no"};
  argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
  process_ = LocalProcess(argv);
  ready_ = process_.started() && WaitForPort(port_, 10);
}

LocalGridfallServer::LocalGridfallServer(const std::string& binary, std::vector<std::string> arguments)
    : port_(FreeLoopbackPort()) {
  std::vector<std::string> argv = {binary, "--host", "127.0.0.1", "--port", std::to_string(port_)};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_ = LocalProcess(argv);
  // A child that exits at once (a bad command line) is not waited for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (process_.running() && std::chrono::steady_clock::now() < deadline) {
    if (WaitForPort(port_, 0.05)) {
      ready_ = true;
      break;
    }
  }
}

}  // namespace gridfall::local
