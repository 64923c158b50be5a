// The pause screen serves whichever game is current, knowing none: resume after the hide, the save
// before home only for the falling-block game, and nothing at all once the game has withdrawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "presentation/screens/CanvasPause.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {
namespace {

class FakeGame : public ScreenGame {
 public:
  std::vector<std::string> calls;
  int ScreenPoints() const override { return 42; }
  void ResumeFromPause() override { calls.push_back("resume"); }
  void RestartFromScreen() override { calls.push_back("restart"); }
  void SaveBeforeHome() override { calls.push_back("save"); }
};

class ScreenGameTest : public PresentationTest {
 protected:
  ScreenGameTest() : PresentationTest(1.0f / 60) { ScreenGame::SetCurrent(&game); }
  ~ScreenGameTest() override { ScreenGame::Withdraw(&game); }

  CanvasPause& OpenPause(bool isTumble) {
    GameObject& root = engine.CreateObject("CanvasPause");
    root.AddComponent<Rectangle>().setSize(1080, 1920);
    GameObject& background = engine.CreateObject("Dim", &root);
    background.AddComponent<Image>();
    GameObject& panel = engine.CreateObject("Card", &root);
    panel.AddComponent<Rectangle>().setSize(480, 640);
    auto& pause = root.AddComponent<CanvasPause>();
    pause.panelBgr = background.handle();
    pause.panelMain = panel.handle();
    pause.isTumble = isTumble;
    Frames(40);
    return pause;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }

  FakeGame game;
};

TEST_F(ScreenGameTest, HomeSavesOnlyForTheFallingBlockGameAndResumeWaitsForTheHide) {
  for (bool isTumble : {false, true}) {
    SCOPED_TRACE(isTumble);
    game.calls.clear();
    CanvasPause& pause = OpenPause(isTumble);
    pause.BackToHome();
    EXPECT_EQ(game.calls, isTumble ? std::vector<std::string>{"save"} : std::vector<std::string>{});
    game.calls.clear();
    const ObjectHandle screen = pause.gameObject().handle();
    pause.HidePanelMain();
    Frames(6);
    EXPECT_TRUE(game.calls.empty());
    Frames(12);
    EXPECT_EQ(game.calls, std::vector<std::string>{"resume"});
    EXPECT_FALSE(screen);
  }
}

TEST_F(ScreenGameTest, AScreenOverAWithdrawnGameClosesWithoutCallingIt) {
  CanvasPause& pause = OpenPause(false);
  ScreenGame::Withdraw(&game);
  pause.RestartGame();
  Frames(20);
  EXPECT_TRUE(game.calls.empty());
  EXPECT_FALSE(engine.Find("CanvasPause"));
}

}  // namespace
}  // namespace gridfall
