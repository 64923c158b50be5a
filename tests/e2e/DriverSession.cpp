// Starts build/gridfall [--headless] --script - with two pipes and talks to it line by line.
#include "tests/e2e/DriverSession.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <stdexcept>

namespace gridfall::testing {

DriverSession::DriverSession(const DataDirectory& data, unsigned seed, const std::vector<std::string>& extra,
                             Screen screen) {
  int input[2], output[2];
  if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("no pipes for the driver");
  pid_ = fork();
  // The child makes the pipes its standard input and output, then closes its copies of the
  // parent's ends. If it kept input[1], it would never see its input end, and Finish would wait
  // forever.
  if (pid_ == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(input[1]);
    close(output[0]);
    std::vector<std::string> arguments = {GRIDFALL_BINARY, "--headless",         "--script",   "-",
                                          "--seed",        std::to_string(seed), "--data-dir", data.path()};
    // Index 1 is "--headless" in the list above, so that order matters.
    if (screen == Screen::Window) arguments.erase(arguments.begin() + 1);
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, which must not change from here on.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(GRIDFALL_BINARY, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test program.
    _exit(127);
  }
  // The parent drops the child's ends; while it held output[1], Dump could not see the program's
  // output end.
  close(input[0]);
  close(output[1]);
  toProgram_ = input[1];
  fromProgram_ = output[0];
}

DriverSession::~DriverSession() { Finish(); }

void DriverSession::Send(const std::string& commands) {
  std::string text = commands + "\n";
  // A pipe may take only part of the text, so the rest is sent from where the last write stopped.
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t written = write(toProgram_, text.data() + sent, text.size() - sent);
    if (written <= 0) throw std::runtime_error("the driver stopped reading");
    sent += static_cast<std::size_t>(written);
  }
}

// Reads may split or join lines, so bytes past the first newline stay in `pending_` for the next
// call. A read ending in the middle of a line just leads to another read.
nlohmann::json DriverSession::Dump() {
  Send("dump");
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return nlohmann::json::parse(line);
    }
    char buffer[4096];
    const ssize_t got = read(fromProgram_, buffer, sizeof buffer);
    if (got <= 0) throw std::runtime_error("the driver ended before its dump");
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

// The pipes close before the wait, since the program may be waiting for more input. Clearing
// `pid_` makes later calls return -1, so the destructor can follow Finish or Kill.
int DriverSession::Finish() {
  if (pid_ < 0) return -1;
  close(toProgram_);
  close(fromProgram_);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DriverSession::Kill() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  Finish();
}

}  // namespace gridfall::testing
