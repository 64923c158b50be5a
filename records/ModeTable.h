// The grid game's modes and what belongs to each: its names, its best score, its saved game, its boards.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "records/DailyRecord.h"
#include "records/GameData.h"
#include "records/GameMode.h"
#include "records/GameProgressGrid.h"
#include "records/ProgressData.h"

namespace gridfall {

struct ModeFacts {
  GameMode mode;
  const char* name;      // as the driver and its dump spell it
  const char* bandName;  // the mode band's label over the board
  std::int32_t& (*bestScore)(GameData&);
  std::shared_ptr<GameProgressGrid> ProgressData::*savedGame;
  const char* leaderboard;  // the game-services leaderboard id (a daily mode's id names no board)
  const char* serverBoard;  // the leaderboard server's board, or what a ticket is asked for
  // One board per UTC day ("daily-YYYY-MM-DD") and one deal for everyone that day; its best and its
  // saved game live in the daily file, so the two record files keep their format.
  bool daily = false;
};

class ModeTable {
 public:
  // In the order the mode choice, the desktop keys 1 to 4 and the leaderboard tabs list them.
  static constexpr ModeFacts kModes[] = {
      {GameMode::Classic, "Classic", "CLASSIC", [](GameData& data) -> std::int32_t& { return data.bestScored; },
       &ProgressData::progressClassic, "classic", "classic"},
      {GameMode::Bomb, "Bomb", "BOMB", [](GameData& data) -> std::int32_t& { return data.bestScoredBomb; },
       &ProgressData::progressBomb, "bomb", "bomb"},
      {GameMode::Hard, "Hard", "HARD", [](GameData& data) -> std::int32_t& { return data.bestScoredHard; },
       &ProgressData::progressHard, "hard", "hard"},
      {GameMode::Daily, "Daily", "DAILY", [](GameData&) -> std::int32_t& { return DailyRecord::Shared().best; },
       &ProgressData::progressDaily, "daily", "daily", true},
  };
  static constexpr int kCount = static_cast<int>(std::size(kModes));

  // The facts of a mode; None and any unknown value play as Classic.
  static constexpr const ModeFacts& Of(GameMode mode) {
    for (const ModeFacts& facts : kModes)
      if (facts.mode == mode) return facts;
    return kModes[0];
  }
  // The mode of that driver name, or None.
  static GameMode Named(const std::string& name) {
    for (const ModeFacts& facts : kModes)
      if (name == facts.name) return facts.mode;
    return GameMode::None;
  }
  // The server's fixed boards as its error messages list them: "classic, bomb, hard".
  static std::string ServerBoardList() {
    std::string list;
    for (const ModeFacts& facts : kModes)
      if (!facts.daily) list += (list.empty() ? "" : ", ") + std::string(facts.serverBoard);
    return list;
  }

  static std::int32_t& BestScore(GameData& data, GameMode mode) { return Of(mode).bestScore(data); }
  // The board a game of `mode` begun on `day` ("YYYY-MM-DD") reports to.
  static std::string BoardOf(GameMode mode, const std::string& day) {
    return Of(mode).daily ? DailyRecord::BoardOf(day) : Of(mode).leaderboard;
  }
  static std::shared_ptr<GameProgressGrid>& SavedGame(ProgressData& progress, GameMode mode) {
    return progress.*Of(mode).savedGame;
  }
};

}  // namespace gridfall
