// gridfall-records: shows a record file as JSON, or writes one from JSON with the game's own writer.
#include <cstdio>
#include <exception>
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

// The JSON of the largest record takes well under a megabyte; more than this is not a record.
constexpr std::size_t maxInputSize = 16 * 1024 * 1024;

bool ReadInput(std::string& text) {
  char chunk[65536];
  while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(std::cin.gcount()) > maxInputSize) return false;
    text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
  }
  return true;
}

int Show(const std::string& path) {
  std::string whyNot;
  const auto bytes = gridfall::PersistentFiles::ReadAll(path, &whyNot);
  if (!bytes) return Fail("cannot read " + path + ": " + whyNot);
  if (const auto record = gridfall::RecordStreamReader::ReadGameData(*bytes)) {
    std::cout << RecordJson::Format(RecordJson::ToJson(*record)) << "\n";
    return 0;
  }
  if (const auto record = gridfall::RecordStreamReader::ReadProgressData(*bytes)) {
    std::cout << RecordJson::Format(RecordJson::ToJson(*record)) << "\n";
    return 0;
  }
  return Fail(path +
              " is not a readable record file: it is damaged, cut short, or holds neither a "
              "player record (GameData) nor saved games (ProgressData)");
}

int Write(const std::string& path) {
  std::string text;
  if (!ReadInput(text)) {
    return Fail("standard input is larger than " + std::to_string(maxInputSize) + " bytes; " + path + " is unchanged");
  }
  RecordJson::Json document;
  try {
    document = RecordJson::Json::parse(text);
  } catch (const RecordJson::Json::parse_error& error) {
    return Fail(std::string("standard input is not JSON: ") + error.what() + "; " + path + " is unchanged");
  } catch (const RecordJson::Json::exception& error) {
    // A number too large for any JSON value (1e400) fails the parse with another kind of error.
    return Fail(std::string("standard input holds a number out of range: ") + error.what() + "; " + path +
                " is unchanged");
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
  // Every bad input has its own message above; this is only the last guard (out of memory and the like).
  try {
    if (command == "show") return Show(argv[2]);
    if (command == "write") return Write(argv[2]);
  } catch (const std::exception& error) {
    return Fail(std::string("failed: ") + error.what());
  }
  std::cerr << usage;
  return 2;
}
