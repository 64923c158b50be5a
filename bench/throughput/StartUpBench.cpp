// Start-up of the real program: from exec to its first line of output, headless and in a window.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program with a script whose first output is one dump, and times exec to that line.
// The rest of the run (quitting, writing the record) is not counted.
double SecondsToFirstLine(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  double seconds = -1;
  char c = 0;
  while (!failed && read(pipeEnds[0], &c, 1) == 1)
    if (c == '\n') {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
  close(pipeEnds[0]);
  if (!failed) waitpid(child, nullptr, 0);
  return seconds;
}

struct Run {
  fs::path directory = fs::temp_directory_path() / ("gridfall-startup-" + std::to_string(getpid()));
  fs::path script = directory / "script.txt";
  explicit Run(const std::string& commands) {
    fs::remove_all(directory);
    fs::create_directories(directory / "data");
    std::ofstream(script) << commands;
  }
  ~Run() { fs::remove_all(directory); }
};

void TimeStartUp(benchmark::State& state, std::vector<std::string> arguments) {
  for (auto _ : state) {
    const double seconds = SecondsToFirstLine(arguments);
    if (seconds < 0) {
      state.SkipWithError("the program printed no line");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// Exec to the first dump of a headless run.
void StartToFirstHeadlessDump(benchmark::State& state) {
  const Run run("dump\n");
  TimeStartUp(state, {GRIDFALL_BINARY, "--headless", "--script", run.script.string(), "--data-dir",
                      (run.directory / "data").string()});
}
BENCHMARK(StartToFirstHeadlessDump)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly();

// Exec to the dump after the first frame drawn in a window (needs a display, e.g. Xvfb).
void StartToFirstWindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return;
  }
  const Run run("frames 1\ndump\n");
  TimeStartUp(state, {GRIDFALL_BINARY, "--script", run.script.string(), "--data-dir", (run.directory / "data").string()});
}
BENCHMARK(StartToFirstWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly();

#ifdef GRIDFALL_BARE_WINDOW
// The platform's share: exec to the first frame of a bare window, one clear and one swap.
void StartToFirstBareWindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return;
  }
  TimeStartUp(state, {GRIDFALL_BARE_WINDOW});
}
BENCHMARK(StartToFirstBareWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly();
#endif

}  // namespace
