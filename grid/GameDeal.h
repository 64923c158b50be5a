// Where a grid game's draws come from and where it ranks: a ticket from the leaderboard server, the
// day's deal for a daily game, or the game's own draws. Kept beside the saved game and its replay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/GameMode.h"

namespace gridfall {

class GameDeal {
 public:
  std::string board;    // the board its report goes to ("daily-YYYY-MM-DD" for the day it began)
  std::string ticket;   // empty: an unticketed game
  bool seeded = false;  // true: the game's draws start at `seed`, else where the shared draws stood
  std::uint64_t seed = 0;
  bool firstAttempt = true;  // a daily game: the first begun on its day

  // The deal of a new game of `mode`: the ready ticket for its board when the services hold one (a
  // daily ticket only for today), else today's offline deal for a daily game, else the game's own
  // draws. A daily game counts as the day's attempt from here on.
  static GameDeal ForNewGame(GameMode mode);

  // "progress-classic.deal" and so on, beside the mode's replay.
  static std::string FileNameOf(GameMode mode);
  // Written the way the saved games are, so it lands in order with them.
  bool Save(GameMode mode) const;
  // The mode's deal, or none when there is no file or it does not read.
  static std::optional<GameDeal> Load(GameMode mode);

  friend bool operator==(const GameDeal&, const GameDeal&) = default;
};

}  // namespace gridfall
