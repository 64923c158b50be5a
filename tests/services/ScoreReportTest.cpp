// The leaderboard control and the score report: signed in or not, accepted or declined.
#include "services/ScoreReport.h"

#include "tests/FakeGameServices.h"
#include "tests/services/ServicesFixture.h"

namespace gridfall {
namespace {

class LeaderboardControl : public ServicesTest {
 protected:
  // The tests hand ScoreReport only the engine, so the fake must be reachable without being
  // passed. Its counters record what was asked of it, and Deliver releases the completions it
  // holds back.
  FakeGameServices services;
};

TEST_F(LeaderboardControl, SignedInShowsTheLeaderboardAtOnce) {
  services.signedIn = true;
  ScoreReport::ButtonLeader(engine);
  EXPECT_EQ(services.leaderboardsShown, 1);
  EXPECT_EQ(services.signIns, 0);
}

TEST_F(LeaderboardControl, SignedOutSignsInFirstAndShowsTheLeaderboardOnlyOnSuccess) {
  services.signInSucceeds = false;
  ScoreReport::ButtonLeader(engine);
  services.Deliver();
  // Logged compares whole lines, so the text has to match exactly, odd spelling included.
  EXPECT_TRUE(Logged("Login failed"));
  EXPECT_EQ(services.leaderboardsShown, 0) << "a declined sign-in shows nothing";

  services.signInSucceeds = true;
  ScoreReport::ButtonLeader(engine);
  EXPECT_EQ(services.leaderboardsShown, 0) << "not before the sign-in completes";
  services.Deliver();
  EXPECT_TRUE(Logged("Login Sucess"));
  EXPECT_EQ(services.leaderboardsShown, 1);
  // The declined attempt is not remembered; the second press starts a sign-in of its own.
  EXPECT_EQ(services.signIns, 2);
}

TEST_F(LeaderboardControl, AReportLogsSuccessOnlyWhenSignedIn) {
  ScoreReport::ReportScore(engine, 120, "classic");
  EXPECT_TRUE(services.reports.empty());
  EXPECT_EQ(services.signIns, 0) << "a report never signs in";
  services.signedIn = true;
  ScoreReport::ReportScore(engine, 120, "classic");
  // One report, not two: the one made while signed out was dropped, not kept for later.
  ASSERT_EQ(services.reports.size(), 1u);
  EXPECT_FALSE(Logged("Success"));
  services.Deliver();
  EXPECT_TRUE(Logged("Success"));
}

}  // namespace
}  // namespace gridfall
