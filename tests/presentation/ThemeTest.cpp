// Skin choice, the day/night camera colour, the skin sprite cache and saving the record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PresentationFixture.h"
#include "art/ArtLibrary.h"
#include "platform/Engine.h"
#include "platform/ProcessState.h"
#include "platform/Sprite.h"
#include "presentation/SkinData.h"
#include "presentation/ThemeModeController.h"

namespace gridfall {
namespace {

// Checks how the stored skin index and day mode become the current skin and the camera's
// background, and how a skin keeps its sprites. The player record is the lasting state: the
// controller's start step applies it, and the static calls change it together with what is shown.
// The record, the current skin and the table of skins are shared across the process, so each test
// depends on the fixture's reset for a fresh start.
class Theme : public PresentationTest {
 protected:
  // The camera exists before any controller starts, since the start step colours it.
  Theme() : camera(AddCamera()) {}
  // A scene's theme object: its start step applies the stored skin and theme.
  void StartThemeController() {
    engine.CreateObject("Theme").AddComponent<ThemeModeController>();
    engine.RunFrame();
  }
  GameData& record() { return GameData::getSharedGamedata(); }
  Camera& camera;
};

TEST_F(Theme, FirstStartShowsSkinZeroAtNight) {
  StartThemeController();
  ASSERT_NE(ThemeModeController::currentSkin, nullptr);
  EXPECT_EQ(ThemeModeController::currentSkin->blockName, "0");
  EXPECT_EQ(camera.backgroundColor, (Color{35 / 255.0f, 35 / 255.0f, 35 / 255.0f, 1}));
  // The literal pins the shade itself: 35 / 255 is about 0.13725.
  EXPECT_FLOAT_EQ(camera.backgroundColor.r, 0.13725491f);
}

TEST_F(Theme, StoredIndexOutOfRangeShowsSkinZeroAndIsKept) {
  // The table holds skins 0 to 5, so 9 has no entry. Falling back to skin 0 affects only what is
  // shown; the start step doesn't write the record.
  record().currentSkinIndex = 9;
  record().isDayMode = true;
  StartThemeController();
  EXPECT_EQ(ThemeModeController::currentSkin->blockName, "0");
  EXPECT_EQ(record().currentSkinIndex, 9);
  EXPECT_EQ(camera.backgroundColor, Color::White());
}

// No controller object is created, so these calls have to work from the record alone. Stepping
// from 5 wraps to 0, and stepping from -4 also gives 0, not -3.
TEST_F(Theme, SkinStepsAndChoicesWrapToZero) {
  struct Case {
    const char* name;
    int stored;
    std::function<void()> change;
    int expected;
  };
  const Case cases[] = {
      {"next after the last", 5, [] { ThemeModeController::ToNextSkin(); }, 0},
      {"next after 2", 2, [] { ThemeModeController::ToNextSkin(); }, 3},
      {"next from out of range", -4, [] { ThemeModeController::ToNextSkin(); }, 0},
      {"choose 6", 1, [] { ThemeModeController::UpdateToSkinIndex(6); }, 0},
      {"choose -1", 1, [] { ThemeModeController::UpdateToSkinIndex(-1); }, 0},
      {"choose 4", 1, [] { ThemeModeController::UpdateToSkinIndex(4); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record().currentSkinIndex = c.stored;
    // Black is neither the day nor the night colour, so a skin change that recoloured the camera
    // would show.
    camera.backgroundColor = Color::Black();
    c.change();
    EXPECT_EQ(record().currentSkinIndex, c.expected);
    // The current skin points into the shared table; it is not a copy.
    EXPECT_EQ(ThemeModeController::currentSkin, &ThemeModeController::skins()[c.expected]);
    EXPECT_EQ(ThemeModeController::currentSkin->blockName, std::to_string(c.expected));
    EXPECT_EQ(camera.backgroundColor, Color::Black()) << "a skin change leaves the camera alone";
  }
}

TEST_F(Theme, ToggleTwiceComesBackToNight) {
  StartThemeController();
  // The call returns the new mode, true for day.
  EXPECT_TRUE(ThemeModeController::ToogleThemeMode());
  EXPECT_TRUE(record().isDayMode);
  EXPECT_EQ(camera.backgroundColor, Color::White());
  EXPECT_FALSE(ThemeModeController::ToogleThemeMode());
  EXPECT_EQ(camera.backgroundColor, ThemeModeController::kNightBackground);
}

TEST_F(Theme, SkinLoadsItsSevenSpritesOnceOnTheFirstRequest) {
  ArtLibrary::RegisterSprites(engine.resources());
  SkinData skin("3");
  const int before = engine.resources().spriteLoads();
  // Asking for the last sprite first shows that one request loads the whole set. The load counter
  // keeps running, so only differences from the earlier count are compared.
  const SpritePtr seventh = skin.GetBlockSprite(6);
  EXPECT_EQ(engine.resources().spriteLoads() - before, 7);
  const SpritePtr first = skin.GetBlockSprite(0);
  EXPECT_EQ(engine.resources().spriteLoads() - before, 7);
  // Sprite names count from 1 and indices from 0, so index 6 is the name ending in 7 and index 0
  // the one ending in 1.
  EXPECT_EQ(seventh, engine.resources().LoadSprite("Skin/3/7"));
  EXPECT_EQ(first, engine.resources().LoadSprite("Skin/3/1"));
}

TEST_F(Theme, MissingSkinSpritesStayAbsentAndAreNotLookedUpAgain) {
  // No sprites are registered here, so the lookup finds nothing. That result has to be remembered
  // too: a null sprite alone can't mean "not loaded yet".
  SkinData skin("7");
  EXPECT_EQ(skin.GetBlockSprite(2), nullptr);
  const int after = engine.resources().spriteLoads();
  EXPECT_EQ(skin.GetBlockSprite(2), nullptr);
  EXPECT_EQ(engine.resources().spriteLoads(), after);
}

TEST_F(Theme, TheResetMakesEverySkinLoadAgainFromTheEngineOfItsNextUse) {
  ArtLibrary::RegisterSprites(engine.resources());
  SkinData& skin = ThemeModeController::skins()[2];
  ASSERT_TRUE(skin.GetBlockSprite(0));
  const SpritePtr replacement = Sprite::Create("replacement", 4, 4, 4);
  // This name is index 0 of skin 2, the sprite just cached, so the skin goes on giving the old one
  // until the reset.
  engine.resources().AddSprite("Skin/2/1", replacement);
  EXPECT_NE(skin.GetBlockSprite(0), replacement);  // cached
  ProcessState::ResetAll();
  // The reference taken before the reset is used again, so the reset has to empty the skins in
  // place and not rebuild the table.
  EXPECT_EQ(skin.GetBlockSprite(0), replacement);
}

}  // namespace
}  // namespace gridfall
