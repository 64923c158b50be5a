// Starts build/gridfall --headless on a script file and reads back its JSON lines and messages.
#include "tests/e2e/DriverRun.h"

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gridfall::testing {

namespace {

// A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Gives the shell's exit code, or -1 when the pipe could not be opened or the shell did not exit
// normally. The output is read to its end before pclose, so a command with much to print is not
// left blocked on a full pipe.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One shell word whatever the text holds.
std::string Quoted(const std::string& text) {
  // A single quote cannot stand inside single quotes, so each one closes the word, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

DataDirectory::DataDirectory(bool houseCards) {
  std::string pattern = (std::filesystem::temp_directory_path() / "gridfall-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; the directory
  // exists when it returns.
  path_ = mkdtemp(pattern.data());
  // A configuration kept from an earlier launch keeps the house card from covering the screens
  // the tests press on.
  if (!houseCards) std::ofstream(file("remoteConfig.json")) << R"({"InterstitialAd": false})";
}

DataDirectory::~DataDirectory() {
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Script and messages live in the data directory itself, so a second run on the same directory
// replaces them but finds whatever the first run saved.
DriverResult RunDriver(const std::string& script, const DataDirectory& data, unsigned seed,
                       const std::vector<std::string>& extra) {
  const std::string scriptPath = data.file("script.txt");
  const std::string errorPath = data.file("stderr.txt");
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // program starts.
  std::ofstream(scriptPath) << script;
  // Every path here is a directory this test made itself, so quoting them is enough.
  std::string command = std::string("'") + GRIDFALL_BINARY + "' --headless --script '" + scriptPath + "' --seed " +
                        std::to_string(seed) + " --data-dir '" + data.path() + "'";
  for (const std::string& argument : extra) command += " " + Quoted(argument);
  // Standard error goes to its own file, because each non-empty line of standard output is parsed
  // as JSON below and anything else there would throw.
  command += " 2>'" + errorPath + "'";
  DriverResult result;
  std::string output;
  result.exitCode = RunCommand(command, output);
  result.errors = ReadFile(errorPath);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) result.dumps.push_back(nlohmann::json::parse(line));
  return result;
}

// Input comes from /dev/null, so a program that reads it meets the end at once. Standard output is
// drained but not kept, and `dumps` stays empty.
DriverResult RunProgram(const std::vector<std::string>& arguments, const DataDirectory& data, int timeoutSeconds) {
  const std::string errorPath = data.file("stderr.txt");
  std::string command = "timeout " + std::to_string(timeoutSeconds) + " " + Quoted(GRIDFALL_BINARY);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " </dev/null 2>" + Quoted(errorPath);
  DriverResult result;
  std::string output;
  result.exitCode = RunCommand(command, output);
  result.errors = ReadFile(errorPath);
  return result;
}

// The JSON is left beside the record as `path` plus ".json". The tool's own messages are collected
// with its output and dropped; only exit code 0 counts as success.
bool WriteRecordFile(const std::string& path, const nlohmann::json& record) {
  const std::string input = path + ".json";
  std::ofstream(input) << record.dump();
  std::string output;
  return RunCommand(std::string("'") + GRIDFALL_RECORDS_TOOL + "' write '" + path + "' < '" + input + "' 2>&1",
                    output) == 0;
}

}  // namespace gridfall::testing
