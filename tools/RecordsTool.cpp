// gridfall-records: shows a record file as JSON, or writes one from JSON with the game's own writer.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/PersistentFiles.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "tools/RecordJson.h"

namespace {

using gridfall::RecordJson;

constexpr const char* usage =
    "usage: gridfall-records show FILE     print a record file (savedGames.gd, progress.gd) as JSON\n"
    "       gridfall-records write FILE    write a record file from JSON read on standard input\n";

int Fail(const std::string& message) {
  std::cerr << "gridfall-records: " << message << "\n";
  return 1;
}

int Show(const std::string& path) {
  const auto bytes = gridfall::PersistentFiles::ReadAll(path);
  if (!bytes) return Fail("cannot read " + path);
  if (const auto record = gridfall::RecordStreamReader::ReadGameData(*bytes)) {
    std::cout << RecordJson::Format(RecordJson::ToJson(*record)) << "\n";
    return 0;
  }
  if (const auto record = gridfall::RecordStreamReader::ReadProgressData(*bytes)) {
    std::cout << RecordJson::Format(RecordJson::ToJson(*record)) << "\n";
    return 0;
  }
  return Fail(path + " is not a readable record file: it is damaged, cut short, or holds neither a "
                     "player record (GameData) nor saved games (ProgressData)");
}

int Write(const std::string& path) {
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  RecordJson::Json document;
  try {
    document = RecordJson::Json::parse(text);
  } catch (const RecordJson::Json::parse_error& error) {
    return Fail(std::string("standard input is not JSON: ") + error.what());
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = std::visit([](const auto& record) { return gridfall::RecordStreamWriter::Write(record); },
                       RecordJson::FromJson(document));
  } catch (const RecordJson::Error& error) {
    return Fail(std::string("standard input is not a record: ") + error.what() + "; " + path + " is unchanged");
  }
  if (!gridfall::PersistentFiles::ReplaceAtomically(path, bytes)) return Fail("cannot write " + path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[1] : "";
  if (command == "show") return Show(argv[2]);
  if (command == "write") return Write(argv[2]);
  std::cerr << usage;
  return 2;
}
