// Reads and writes the saved-games file "progress.gd" in the persistent data directory.
#include "records/SaveLoadProgress.h"

#include "platform/PersistentFiles.h"
#include "records/DailyRecord.h"
#include "records/ModeTable.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "records/SavedGameRules.h"

namespace gridfall {

// Decodes the progress file into a ProgressData and encodes the shared record back,
// PersistentFiles doing the disk work. A missing, unreadable or undecodable file gives an empty
// record.
ProgressData SaveLoadProgress::LoadGame() {
  const std::string path = PersistentFiles::PathOf(fileName);
  if (!PersistentFiles::Exists(path)) return ProgressData{};
  const auto bytes = PersistentFiles::ReadAll(path);
  if (!bytes) return ProgressData{};
  ProgressData record = RecordStreamReader::ReadProgressData(*bytes).value_or(ProgressData{});
  // A stream can decode well and still hold colour 7, one past the last index.
  SavedGameRules::DropUnplayable(record);
  return record;
}

bool SaveLoadProgress::SaveGame() {
  const ProgressData& record = ProgressData::getSharedProgressData();
  // The bytes are complete before the call, so later play cannot alter a save still queued.
  return PersistentFiles::ReplaceBehind(PersistentFiles::PathOf(fileName), RecordStreamWriter::Write(record));
}

bool SaveLoadProgress::SaveGameOf(GameMode mode) {
  if (!ModeTable::Of(mode).daily) return SaveGame();
  return DailyRecord::Save(ProgressData::getSharedProgressData().progressDaily);
}

void SaveLoadProgress::FinishSaves() { PersistentFiles::FinishSaves(); }

// Take the mark after asking for the save, or it will not cover it.
std::uint64_t SaveLoadProgress::SavesMark() { return PersistentFiles::SavesMark(); }

bool SaveLoadProgress::SavedUpTo(std::uint64_t mark) { return PersistentFiles::SavedUpTo(mark); }

}  // namespace gridfall
