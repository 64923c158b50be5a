// The grid game's calls to the services: the score report at game over and the advert request at pause.
#include "platform/Adverts.h"
#include "services/HouseAdverts.h"
#include "services/RemoteConfigService.h"
#include "tests/FakeGameServices.h"
#include "tests/grid/GridFixture.h"

#include <fstream>

namespace gridfall {
namespace {

class ServiceCalls : public GridTest {
 protected:
  // Constructed before the test body runs, so a test can set how sign-in behaves before StartGame
  // brings up the scene.
  FakeGameServices services;
};

TEST_F(ServiceCalls, ASignedInHardGameReportsItsFinalScoreEvenBelowTheBest) {
  services.signedIn = true;
  StartGame(GameMode::Hard);
  // Higher than the 730 scored below: the report must carry the final score, while the stored best
  // stays at 900.
  record().bestScoredHard = 900;
  game().pointsScored = 730;
  game().GameOver(false);
  ASSERT_EQ(services.reports.size(), 1u);
  EXPECT_EQ(services.reports[0].score, 730);
  EXPECT_EQ(services.reports[0].leaderboardId, "hard");
  EXPECT_EQ(record().bestScoredHard, 900);
  Frames(1);
  // The fake holds its answers until Deliver is called, so the success line can be logged only
  // from here on.
  services.Deliver();
  EXPECT_EQ(backend.logLines().back(), "Success");
}

TEST_F(ServiceCalls, ASignedOutGameOverKeepsTheBestButReportsNothingAndDoesNotSignIn) {
  services.signInSucceeds = false;
  StartGame(GameMode::Bomb);
  services.Deliver();  // the launch sign-in fails
  // Counted after the launch attempt, so that the comparison at the end sees only a sign-in
  // started by the game over.
  const int signIns = services.signIns;
  game().pointsScored = 340;
  game().GameOver(false);
  EXPECT_EQ(record().bestScoredBomb, 340);
  EXPECT_TRUE(services.reports.empty());
  EXPECT_EQ(services.signIns, signIns);
}

TEST_F(ServiceCalls, EachModeReportsToItsOwnLeaderboard) {
  EXPECT_STREQ(GameController::LeaderboardOf(GameMode::Classic), "classic");
  // With no mode chosen, the Classic leaderboard is used and not null.
  EXPECT_STREQ(GameController::LeaderboardOf(GameMode::None), "classic");
  EXPECT_STREQ(GameController::LeaderboardOf(GameMode::Bomb), "bomb");
  EXPECT_STREQ(GameController::LeaderboardOf(GameMode::Hard), "hard");
}

TEST_F(ServiceCalls, PausingWithInterstitialsSwitchedOffShowsThePauseScreenAndNoAdvert) {
  // Written before StartGame so that the setting is on disk when the game starts. The temporary
  // stream closes at the end of this statement, which flushes the file.
  std::ofstream(directory / RemoteConfigService::cacheFileName) << R"({"InterstitialAd": false})";
  StartGame();
  // A local object installed by pointer, so it must be uninstalled before the test returns or
  // Adverts would keep a dangling pointer.
  HouseAdverts adverts(*engine, [] { return 1; });
  Adverts::Install(&adverts);
  adverts.RequestInterstitial();  // the launch's first pause, which never shows a card
  Seconds(91);
  game().PauseGame();
  Frames(40);
  EXPECT_EQ(game().gameState, GameState::Pause);
  EXPECT_NE(engine->Find("CanvasPause"), nullptr);
  EXPECT_EQ(engine->Find("CanvasInterstitial"), nullptr);
  for (const ShownAdvert& shown : adverts.shown()) EXPECT_NE(shown.kind, "interstitial");
  Adverts::Install(nullptr);
}

// The same steps as the test above without the config file. The card appearing here shows that its
// absence there comes from the switch and not from the wait or the first request.
TEST_F(ServiceCalls, PausingWithInterstitialsOnShowsTheCardOverThePauseScreen) {
  StartGame();
  HouseAdverts adverts(*engine, [] { return 1; });
  Adverts::Install(&adverts);
  adverts.RequestInterstitial();  // the launch's first pause, which never shows a card
  // The wait separates this pause from the launch's first request; keep it equal in both tests so
  // they stay comparable.
  Seconds(91);
  game().PauseGame();
  Frames(40);
  EXPECT_NE(engine->Find("CanvasPause"), nullptr);
  EXPECT_NE(engine->Find("CanvasInterstitial"), nullptr);
  Adverts::Install(nullptr);
}

}  // namespace
}  // namespace gridfall
