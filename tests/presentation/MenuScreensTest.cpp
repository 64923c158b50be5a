// The menu scene in process: the skin screen's highlight and pulse, the leaderboard control's sign-in,
// and the logo's animations.
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "art/ArtLibrary.h"
#include "platform/Button.h"
#include "platform/GameServices.h"
#include "platform/Image.h"
#include "presentation/ThemeModeController.h"
#include "presentation/screens/CanvasMainMenu.h"
#include "presentation/screens/CanvasSelectSkin.h"
#include "scenes/MainMenuScene.h"

namespace gridfall {
namespace {

class FakeServices : public GameServices {
 public:
  bool signedIn = false;
  bool acceptSignIn = false;
  int signIns = 0, shown = 0;
  Completion pending;
  bool IsSignedIn() const override { return signedIn; }
  void SignIn(Completion completion) override {
    ++signIns;
    pending = std::move(completion);
  }
  void ReportScore(std::int64_t, const std::string&, Completion) override {}
  void ShowLeaderboard() override { ++shown; }
  // The answer comes later, on the main thread.
  void Answer() {
    signedIn = acceptSignIn;
    std::exchange(pending, nullptr)(acceptSignIn);
  }
};

class MenuScreensTest : public PresentationTest {
 protected:
  MenuScreensTest() : PresentationTest(1.0f / 60) {
    ArtLibrary::RegisterSprites(engine.resources());
    ArtLibrary::RegisterSounds(engine.resources());
    engine.scenes().Register("MainMenuScene", BuildMainMenuScene);
    engine.LoadSceneNow(0);
    Frames(40);
  }
  ~MenuScreensTest() override { GameServices::Install(nullptr); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }
  CanvasMainMenu& menu() { return *engine.Find("CanvasMainMenu")->GetComponent<CanvasMainMenu>(); }
  bool Logged(const std::string& line) {
    for (const auto& logged : backend.logLines())
      if (logged == line) return true;
    return false;
  }
};

TEST_F(MenuScreensTest, TheSkinScreenHighlightsTheStoredSkinAndMovesTheHighlightWithEachPress) {
  GameData::getSharedGamedata().currentSkinIndex = 4;
  menu().ButtonSettings();
  Frames(1);
  auto& skins = *engine.Find("CanvasSelectSkin")->GetComponent<CanvasSelectSkin>();
  ASSERT_EQ(skins.buttons.size(), 6u);
  const auto highlightOn = [&](int index) {
    const Vec3 light = skins.imageLight->gameObject().position(), button = skins.buttons[index]->position();
    return std::abs(light.x - button.x) < 1e-4f && std::abs(light.y - button.y) < 1e-4f;
  };
  EXPECT_TRUE(highlightOn(4));
  skins.buttons[1]->GetComponent<Button>()->Click();
  EXPECT_TRUE(highlightOn(1));
  EXPECT_EQ(ThemeModeController::currentSkin, &ThemeModeController::skins()[1]);
  EXPECT_EQ(GameData::getSharedGamedata().currentSkinIndex, 1);
  // The highlight pulses from opaque to 80/255 over a second and back.
  Frames(59);
  EXPECT_NEAR(skins.imageLight->color.a, CanvasSelectSkin::kDimmestAlpha, 0.02f);
  Frames(60);
  EXPECT_NEAR(skins.imageLight->color.a, 1.0f, 0.02f);
}

TEST_F(MenuScreensTest, TheLeaderboardControlSignsInFirstAndShowsTheBoardsOnlyOnSuccess) {
  FakeServices services;
  GameServices::Install(&services);
  menu().ButtonLeader();
  ASSERT_EQ(services.signIns, 1);
  services.Answer();  // declined
  EXPECT_TRUE(Logged("Login failed"));
  EXPECT_EQ(services.shown, 0);

  services.acceptSignIn = true;
  menu().ButtonLeader();
  services.Answer();
  EXPECT_TRUE(Logged("Login Sucess"));
  EXPECT_EQ(services.shown, 1);
  // Signed in, the boards show at once.
  menu().ButtonLeader();
  EXPECT_EQ(services.signIns, 2);
  EXPECT_EQ(services.shown, 2);
}

TEST_F(MenuScreensTest, TheLogoTurnsItsHaloRocksItsBlocksAndBreathesItsCrown) {
  GameObject& halo = *engine.Find("ImgHalo");
  GameObject& crown = *engine.Find("ImgCrown");
  GameObject& block = *engine.Find("ImgBlock0");
  Frames(20);  // with the fixture's forty, one second after the start: a tenth of the halo's turn
  EXPECT_NEAR(halo.localEulerAngles().z, -18, 0.1f);
  // Ping-pongs of one second: at one second they stand at their far values.
  EXPECT_NEAR(crown.localScale().x, 1.1f, 0.01f);
  EXPECT_LE(block.localEulerAngles().z, -20 + 0.1f);
  EXPECT_GE(block.localEulerAngles().z, -30 - 0.1f);
}

}  // namespace
}  // namespace gridfall
