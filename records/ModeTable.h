// The grid game's modes and what belongs to each: its names, its best score, its saved game, its boards.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "records/GameData.h"
#include "records/GameMode.h"
#include "records/GameProgressGrid.h"
#include "records/ProgressData.h"

namespace gridfall {

struct ModeFacts {
  GameMode mode;
  const char* name;      // as the driver and its dump spell it
  const char* bandName;  // the mode band's label over the board
  std::int32_t GameData::*bestScore;
  std::shared_ptr<GameProgressGrid> ProgressData::*savedGame;
  const char* leaderboard;  // the game-services leaderboard id
  const char* serverBoard;  // the leaderboard server's board
};

class ModeTable {
 public:
  // In the order the mode choice, the desktop keys 1 to 3 and the leaderboard tabs list them.
  static constexpr ModeFacts kModes[] = {
      {GameMode::Classic, "Classic", "CLASSIC", &GameData::bestScored, &ProgressData::progressClassic, "classic",
       "classic"},
      {GameMode::Bomb, "Bomb", "BOMB", &GameData::bestScoredBomb, &ProgressData::progressBomb, "bomb", "bomb"},
      {GameMode::Hard, "Hard", "HARD", &GameData::bestScoredHard, &ProgressData::progressHard, "hard", "hard"},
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
  // The server's boards as its error messages list them: "classic, bomb, hard".
  static std::string ServerBoardList() {
    std::string list;
    for (const ModeFacts& facts : kModes) list += (list.empty() ? "" : ", ") + std::string(facts.serverBoard);
    return list;
  }

  static std::int32_t& BestScore(GameData& data, GameMode mode) { return data.*Of(mode).bestScore; }
  static std::shared_ptr<GameProgressGrid>& SavedGame(ProgressData& progress, GameMode mode) {
    return progress.*Of(mode).savedGame;
  }
};

}  // namespace gridfall
