// The falling-block game asks for an interstitial when paused and just before its game-over screen.
#include "platform/Adverts.h"
#include "presentation/screens/CanvasPause.h"
#include "tests/falling/TumbleFixture.h"

namespace gridfall {
namespace {

// Notes what stood on screen at each request.
class WatchingAdverts : public Adverts {
 public:
  struct Request {
    bool paused;
    bool pauseScreenMarked;
    bool gameOverScreen;
  };
  // Installing itself makes this object receive the game's requests. The destructor uninstalls it,
  // so no pointer to it outlasts the test.
  explicit WatchingAdverts(Engine& engine) : engine_(engine) { Adverts::Install(this); }
  ~WatchingAdverts() override { Adverts::Install(nullptr); }
  void RequestInterstitial() override {
    const GameObject* pause = engine_.Find("CanvasPause");
    const CanvasPause* screen = pause ? pause->GetComponentInChildren<CanvasPause>(true) : nullptr;
    // The state is copied at the moment of the request, because the order of events can't be read
    // from the scene afterwards. A pause screen that doesn't exist yet counts as unmarked.
    requests.push_back(
        {GameManager::isPaused, screen && screen->isTumble, engine_.Find("CanvasGameOverTumble") != nullptr});
  }
  std::vector<Request> requests;

 private:
  Engine& engine_;
};

using AdvertCalls = TumbleTest;

TEST_F(AdvertCalls, PauseAsksAfterTheMarkedScreenAndGameOverBeforeItsScreen) {
  OpenAndPlay();
  WatchingAdverts adverts(*engine);
  game().PauseGame();
  ASSERT_EQ(adverts.requests.size(), 1u);
  EXPECT_TRUE(adverts.requests[0].paused);
  EXPECT_TRUE(adverts.requests[0].pauseScreenMarked);
  game().ResumeFromPause();

  // Column 4 is filled from row 2 down. The T's lowest cell, at row 1, rests on it, so the piece
  // can't fall and locks at the top, ending the game.
  for (int row = 2; row < GameManager::nRow; ++row) Lock(row, 4);
  SetPiece(kT, {{{0, 3}, {0, 4}, {0, 5}, {1, 4}}});
  while (!game().gameOver) Frames(1);
  EXPECT_EQ(adverts.requests.size(), 1u) << "the game over itself asks for nothing yet";
  // The request and the screen come some time after the game over, and four seconds cover both.
  Seconds(4);
  ASSERT_EQ(adverts.requests.size(), 2u);
  EXPECT_FALSE(adverts.requests[1].gameOverScreen);
  EXPECT_NE(engine->Find("CanvasGameOverTumble"), nullptr);
}

}  // namespace
}  // namespace gridfall
