// The daily challenge's own file beside the record files: the day of the player's last daily attempt,
// the best daily score and the daily game in progress, so "gamedata" and "progress.gd" keep their format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "records/GameProgressGrid.h"

namespace gridfall {

class DailyRecord {
 public:
  static constexpr const char* fileName = "daily.gd";
  static constexpr const char* kBoardPrefix = "daily-";

  std::string attemptDay;  // "YYYY-MM-DD" of the last daily game started, empty before the first
  std::int32_t best = 0;
  std::shared_ptr<GameProgressGrid> game;  // none when no daily game waits to be resumed

  // Read from the data directory. A missing or damaged file reads as no attempt, no best and no game;
  // a damaged game alone is dropped and the rest kept. The file is left as it is until the next save.
  static DailyRecord Load();
  // The shared record, loaded on the first call and kept for the process (its game is the one the
  // saved games hold as ProgressData::progressDaily).
  static DailyRecord& Shared();
  // Writes the shared record with `game` as its game, behind the game like the saved games.
  static bool Save(const std::shared_ptr<GameProgressGrid>& game);

  // Today's UTC date, "YYYY-MM-DD" (a fixed day when tests set one).
  static std::string Today();
  // The day before or after `day` ("YYYY-MM-DD"), or empty when `day` is no date.
  static std::string DayAfter(const std::string& day, int days);
  static void SetTodayForTests(std::string day);
  // "daily-YYYY-MM-DD", and whether a board is one (a real date after the prefix).
  static std::string BoardOf(const std::string& day) { return kBoardPrefix + day; }
  static bool IsDailyBoard(const std::string& board);
  static bool IsDay(const std::string& day);
};

}  // namespace gridfall
