// The player record: settings, best scores, magic hats and two stored flags.
#pragma once

#include <cstdint>
#include <memory>

namespace gridfall {

class GameData {
 public:
  // Declaration order is the order of the members in the file.
  bool isRated = false;
  bool isAdvertising = true;
  std::int32_t bestScored = 0;
  std::int32_t bestScoredBomb = 0;
  std::int32_t bestScoredHard = 0;
  std::int32_t bestScoredTumble = 0;
  std::int32_t numMagicHat = 3;
  bool isDayMode = false;
  std::int32_t currentSkinIndex = 0;
  bool isSoundOff = false;
  bool isMusicOff = false;

  // The shared record: loaded from "savedGames.gd" on the first call and kept for the whole process.
  static GameData& getSharedGamedata();
  // Forgets the shared record, so that the next call loads it again. Only tests call this.
  static void ResetSharedForTests();

  friend bool operator==(const GameData&, const GameData&) = default;

 private:
  static std::unique_ptr<GameData> sharedGameData;
};

}  // namespace gridfall
