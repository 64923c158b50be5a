// Local scores: every report is a row of its board's table; the screen shows the best and the latest.
#include "services/EmbeddedGameServices.h"

#include "records/DailyRecord.h"
#include "services/LeaderboardScreen.h"

namespace gridfall {

// The screen reaches this provider only through source_, whose callback holds a raw this and a
// weak pointer to alive_. The weak pointer, not this, tells whether the provider still exists.
EmbeddedGameServices::EmbeddedGameServices(Engine& engine, std::string databasePath)
    : engine_(engine), later_(engine), leaderboard_(std::move(databasePath)) {
  // A leaderboard screen may outlive the provider; what it asks for then is never answered.
  std::weak_ptr<bool> alive = alive_;
  source_ = std::make_shared<LeaderboardSource>(
      [this, alive](const std::string& board, LeaderboardSource::Delivery delivery) {
        // Tested before later_ is touched, since later_ is a member of the provider that may be
        // gone.
        if (alive.expired()) return;
        // The provider may also go between posting and running, so the posted task tests again
        // before it reads the table.
        later_.Post([this, alive, board, delivery] {
          if (!alive.expired()) delivery(PageOf(board));
        });
      });
}

void EmbeddedGameServices::SignIn(Completion completion) {
  // There is no account to sign in to, so this succeeds; the answer goes through later_ like the
  // others here.
  later_.Post([completion] { completion(true); });
}

void EmbeddedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Completion completion) {
  ReportScoreWithReplay(score, leaderboardId, std::string(), std::move(completion));
}

void EmbeddedGameServices::ReportScoreWithReplay(std::int64_t score, const std::string& leaderboardId,
                                                 const std::string& replay, Completion completion) {
  // A negative score is not written at all, and completes with false just as a failed write does.
  const bool stored = score >= 0 && leaderboard_.AddGame(leaderboardId, score, replay);
  later_.Post([completion, stored] { completion(stored); });
}

void EmbeddedGameServices::ReportGame(const GameReport& report, Completion completion) {
  // A daily board keeps one game, the first attempt.
  if (DailyRecord::IsDailyBoard(report.board)) {
    const auto kept = leaderboard_.Best(report.board, 1);
    // Reading one row is enough to see whether the day has a game. A later attempt, or a first one
    // when a row exists, is dropped but completes with true, as nothing went wrong. If the read
    // itself failed, the report goes on to the write below, whose result is then the answer.
    if (kept && (!report.firstAttempt || !kept->empty())) return later_.Post([completion] { completion(true); });
  }
  ReportScoreWithReplay(report.score, report.board, report.replay, std::move(completion));
}

void EmbeddedGameServices::ShowLeaderboard() { LeaderboardScreen::Open(engine_, source_); }

// Both reads must succeed before the page is marked available; if either fails, the page goes back
// without rows.
LeaderboardPage EmbeddedGameServices::PageOf(const std::string& board) {
  LeaderboardPage page;
  const auto best = leaderboard_.Best(board, LeaderboardScreen::kRows);
  const auto recent = leaderboard_.Recent(board, kRecentGames);
  if (!best || !recent) return page;
  page.available = true;
  // The latest game stands out when it made the top ten.
  const std::int64_t latest = recent->empty() ? 0 : recent->front().number;
  // Raised before use, so the first row has rank 1.
  int rank = 0;
  for (const auto& game : *best)
    page.rows.push_back({++rank, "Game " + std::to_string(game.number), game.score, game.number == latest});
  if (!recent->empty()) {
    page.footer = "Recent:";
    // Scores of 300 and then 120 give "Recent: 300, 120".
    for (std::size_t i = 0; i < recent->size(); ++i)
      page.footer += (i ? ", " : " ") + std::to_string((*recent)[i].score);
  }
  return page;
}

}  // namespace gridfall
