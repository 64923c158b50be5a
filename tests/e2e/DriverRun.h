// Runs the gridfall program on a script in a fresh data directory and collects its dumps.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gridfall::testing {

struct DriverResult {
  int exitCode = -1;
  std::vector<nlohmann::json> dumps;  // one per "dump" line, in order
  std::string errors;                 // what the program wrote to standard error
};

// A temporary data directory that lives as long as the object.
class DataDirectory {
 public:
  // Without `houseCards` the directory holds a kept configuration that switches interstitials off.
  explicit DataDirectory(bool houseCards = false);
  ~DataDirectory();
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// `extra` goes on the command line after the driver's own options (a "--server URL", say).
DriverResult RunDriver(const std::string& script, const DataDirectory& data, unsigned seed = 1,
                       const std::vector<std::string>& extra = {});
// Runs the program with exactly these arguments; its messages are kept in `data`. A run that outlives
// `timeoutSeconds` is stopped and reads as exit code 124.
DriverResult RunProgram(const std::vector<std::string>& arguments, const DataDirectory& data, int timeoutSeconds = 30);
// Writes a record file from JSON with the record tool; false when the tool refused it.
bool WriteRecordFile(const std::string& path, const nlohmann::json& record);

}  // namespace gridfall::testing
