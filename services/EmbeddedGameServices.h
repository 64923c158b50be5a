// The default game services: a local profile that is always signed in, scores in a local database.
#pragma once

#include <memory>

#include "platform/GameServices.h"
#include "services/LeaderboardPage.h"
#include "services/LocalLeaderboard.h"
#include "services/MainThreadCalls.h"

namespace gridfall {

class Engine;

class EmbeddedGameServices : public GameServices {
 public:
  static constexpr int kRecentGames = 5;

  // The database lives at `databasePath`, opened on the first score or leaderboard.
  EmbeddedGameServices(Engine& engine, std::string databasePath);

  bool IsSignedIn() const override { return true; }
  void SignIn(Completion completion) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion completion) override;
  // The game is kept with its replay, which can be exported and watched later.
  void ReportScoreWithReplay(std::int64_t score, const std::string& leaderboardId, const std::string& replay,
                             Completion completion) override;
  // A day's board keeps the day's first attempt only: a later one, or any game after the first kept,
  // plays but is not kept (and the report still succeeds).
  void ReportGame(const GameReport& report, Completion completion) override;
  void ShowLeaderboard() override;

  // The page the leaderboard screen shows for `board`: the best ten and the recent games.
  LeaderboardPage PageOf(const std::string& board);

 private:
  Engine& engine_;
  MainThreadCalls later_;
  LocalLeaderboard leaderboard_;
  std::shared_ptr<LeaderboardSource> source_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gridfall
