// Reports through the installed game services and logs the outcomes players never see.
#include "services/ScoreReport.h"

#include "platform/Engine.h"
#include "platform/GameServices.h"
#include "presentation/screens/CanvasMainMenu.h"

namespace gridfall::ScoreReport {

void LogSignIn(Engine& engine, bool success) { engine.Log(success ? "Login Sucess" : "Login failed"); }

void ReportScore(Engine& engine, std::int64_t score, const std::string& leaderboardId, const std::string& replay) {
  GameServices* services = GameServices::Instance();
  // Tested anew at each call; with no services installed the report is dropped as quietly as when
  // signed out.
  if (!services || !services->IsSignedIn()) return;
  // The completion may run after this function has returned and holds the engine by reference, so
  // the engine must outlive it. A failure logs nothing.
  auto logged = [&engine](bool success) {
    if (success) engine.Log("Success");
  };
  if (replay.empty())
    services->ReportScore(score, leaderboardId, logged);
  else
    services->ReportScoreWithReplay(score, leaderboardId, replay, logged);
}

// The report is passed on whole, so an empty replay is not singled out here as it is in
// ReportScore.
void ReportGame(Engine& engine, const GameReport& report) {
  GameServices* services = GameServices::Instance();
  if (!services || !services->IsSignedIn()) return;
  services->ReportGame(report, [&engine](bool success) {
    if (success) engine.Log("Success");
  });
}

void ButtonLeader(Engine& engine) { CanvasMainMenu::ShowLeaderboards(engine); }

}  // namespace gridfall::ScoreReport
