// The player record: settings, best scores, magic hats and two stored flags.
#include "records/GameData.h"

#include "records/SaveLoad.h"

namespace gridfall {

std::unique_ptr<GameData> GameData::sharedGameData;

GameData& GameData::getSharedGamedata() {
  if (!sharedGameData) sharedGameData = std::make_unique<GameData>(SaveLoad::LoadGame());
  return *sharedGameData;
}

void GameData::ResetSharedForTests() { sharedGameData.reset(); }

}  // namespace gridfall
