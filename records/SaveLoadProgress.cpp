// Reads and writes the saved-games file "progress.gd" in the persistent data directory.
#include "records/SaveLoadProgress.h"

#include "platform/PersistentFiles.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"

namespace gridfall {

ProgressData SaveLoadProgress::LoadGame() {
  const std::string path = PersistentFiles::PathOf(fileName);
  if (!PersistentFiles::Exists(path)) return ProgressData{};
  const auto bytes = PersistentFiles::ReadAll(path);
  if (!bytes) return ProgressData{};
  return RecordStreamReader::ReadProgressData(*bytes).value_or(ProgressData{});
}

bool SaveLoadProgress::SaveGame() {
  const ProgressData& record = ProgressData::getSharedProgressData();
  return PersistentFiles::ReplaceAtomically(PersistentFiles::PathOf(fileName), RecordStreamWriter::Write(record));
}

}  // namespace gridfall
