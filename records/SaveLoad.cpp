// Reads and writes the player record file "savedGames.gd" in the persistent data directory.
#include "records/SaveLoad.h"

#include "platform/PersistentFiles.h"
#include "records/PlayerRecordRules.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"

namespace gridfall {

GameData SaveLoad::LoadGame() {
  const std::string path = PersistentFiles::PathOf(fileName);
  if (!PersistentFiles::Exists(path)) return GameData{};
  const auto bytes = PersistentFiles::ReadAll(path);
  if (!bytes) return GameData{};
  GameData record = RecordStreamReader::ReadGameData(*bytes).value_or(GameData{});
  PlayerRecordRules::Clamp(record);
  return record;
}

bool SaveLoad::SaveGame() {
  const GameData& record = GameData::getSharedGamedata();
  // The saved games still queued go first: once the player record is written, all is on disk.
  PersistentFiles::FinishSaves();
  return PersistentFiles::ReplaceAtomically(PersistentFiles::PathOf(fileName), RecordStreamWriter::Write(record));
}

}  // namespace gridfall
