// The grid game over's score report and the main menu's leaderboard control.
#pragma once

#include <cstdint>
#include <string>

#include "platform/GameServices.h"

namespace gridfall {

class Engine;

namespace ScoreReport {

// Signed in only: the score goes to `leaderboardId` with the game's replay (base64, empty for a game
// that has none), and "Success" is logged when it arrived. Signed out, nothing is sent and no
// sign-in is tried.
void ReportScore(Engine& engine, std::int64_t score, const std::string& leaderboardId,
                 const std::string& replay = std::string());

// The same for a whole report: its board, its replay and its ticket.
void ReportGame(Engine& engine, const GameReport& report);

// The leaderboard control: the leaderboard screen when signed in, otherwise a sign-in first and the
// screen only when it succeeds.
void ButtonLeader(Engine& engine);

// The completion of every sign-in attempt: the log line of its outcome.
void LogSignIn(Engine& engine, bool success);

}  // namespace ScoreReport

}  // namespace gridfall
