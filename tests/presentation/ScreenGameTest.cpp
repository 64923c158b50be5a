// The pause and game-over screens serve whichever game is current, knowing none: the save before home
// and resume after the hide, the game's own game-over title, and nothing at all once the game has withdrawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGameOver.h"
#include "presentation/screens/CanvasPause.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {
namespace {

// Checks that the pause and game-over screens reach a game only through the current ScreenGame. A
// fake game is made current before a screen opens and notes the commands it receives, while the
// tests press the screen's controls and run frames until its hide has ended. Withdrawing the game
// cuts that link, and the screen must still be able to close.
class FakeGame : public ScreenGame {
 public:
  // Only resume, restart and save are noted, in the order they arrive; the queries leave no trace.
  std::vector<std::string> calls;
  int ScreenPoints() const override { return 42; }
  void ResumeFromPause() override { calls.push_back("resume"); }
  void RestartFromScreen() override { calls.push_back("restart"); }
  void SaveBeforeHome() override { calls.push_back("save"); }
  bool IsPaused() const override { return false; }
  bool IsOver() const override { return false; }
  bool PauseFromBack() override { return false; }
  std::string GameOverTitle() const override { return title; }
  void DesktopKeys(const Input&) override {}
  void AddDumpFields(DumpValue::Object&) const override {}
  int HouseCardGame() const override { return -1; }
  // Left empty, it tells the game-over screen to keep the title of its template.
  std::string title;
};

class ScreenGameTest : public PresentationTest {
 protected:
  ScreenGameTest() : PresentationTest(1.0f / 60) {
    ScreenGame::SetCurrent(&game);
    engine.scenes().Register(Scenes::kMainMenuScene, [](Engine&) {});  // where home leads
  }
  // The current game is a pointer to a member of this fixture, so it is withdrawn before that
  // member is destroyed. The last test has withdrawn it already, so a second withdrawal has to be
  // harmless.
  ~ScreenGameTest() override { ScreenGame::Withdraw(&game); }

  template <class Screen>
  Screen& Open(const char* name) {
    GameObject& root = engine.CreateObject(name);
    root.AddComponent<Rectangle>().setSize(1080, 1920);
    GameObject& background = engine.CreateObject("Dim", &root);
    background.AddComponent<Image>();
    GameObject& panel = engine.CreateObject("Card", &root);
    panel.AddComponent<Rectangle>().setSize(480, 640);
    auto& screen = root.AddComponent<Screen>();
    // The panels are assigned after the component is added, so a screen can rely on them only from
    // its first frame on.
    screen.panelBgr = background.handle();
    screen.panelMain = panel.handle();
    return screen;
  }
  CanvasPause& OpenPause() {
    CanvasPause& pause = Open<CanvasPause>("CanvasPause");
    // Two thirds of a second lets the opening settle before a test presses anything.
    Frames(40);
    return pause;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }

  FakeGame game;
};

// Whether anything needs saving is the game's to say: the screen always asks.
TEST_F(ScreenGameTest, ResumeWaitsForTheHideAndHomeAsksTheGameToSave) {
  CanvasPause& pause = OpenPause();
  const ObjectHandle screen = pause.gameObject().handle();
  pause.HidePanelMain();
  // A tenth of a second into the hide the game must not have resumed. After 18 frames, 0.3
  // seconds, it has resumed exactly once and the screen is gone.
  Frames(6);
  EXPECT_TRUE(game.calls.empty());
  Frames(12);
  EXPECT_EQ(game.calls, std::vector<std::string>{"resume"});
  EXPECT_FALSE(screen);

  // Whether anything needs saving is the game's to say: the screen always asks.
  game.calls.clear();
  OpenPause().BackToHome();
  // The save is asked for within the call itself, before the next frame changes the scene.
  EXPECT_EQ(game.calls, std::vector<std::string>{"save"});
  Frames(1);
  EXPECT_EQ(engine.scenes().activeSceneName(), Scenes::kMainMenuScene);
}

TEST_F(ScreenGameTest, GameOverTitleIsTheGamesOwnOrTheTemplates) {
  for (const std::string given : {"", "BOMB EXPLODED"}) {
    SCOPED_TRACE(given);
    game.title = given;
    CanvasGameOver& over = Open<CanvasGameOver>("CanvasGameOver");
    GameObject& title = engine.CreateObject("Title", &over.gameObject());
    over.textTitle = title.AddComponent<TextLabel>().gameObject().GetRef<TextLabel>();
    // The template's text has to be in place before the first frame, because that frame puts the
    // game's title over it.
    over.textTitle->text = "NO MORE MOVES";
    Frames(1);
    EXPECT_EQ(over.textTitle->text, given.empty() ? "NO MORE MOVES" : given);
    engine.Destroy(over.gameObject());
    // This frame lets the destroyed screen go before the next pass opens another of the same name.
    Frames(1);
  }
}

TEST_F(ScreenGameTest, AScreenOverAWithdrawnGameClosesWithoutCallingIt) {
  CanvasPause& pause = OpenPause();
  ScreenGame::Withdraw(&game);
  pause.RestartGame();
  // Two frames more than the hide needed in the resume test, so the screen has had time to close.
  Frames(20);
  EXPECT_TRUE(game.calls.empty());
  EXPECT_FALSE(engine.Find("CanvasPause"));
}

}  // namespace
}  // namespace gridfall
