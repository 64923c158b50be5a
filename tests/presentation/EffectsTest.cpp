// The clear effects both games share: the collapse sounds by line count and their empty-layer rules,
// the cell's shrink and burst, the "+N" popup and the breathing glow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "platform/ParticleEffect.h"
#include "platform/Random.h"
#include "platform/SoundSource.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/effects/BreathingGlow.h"
#include "presentation/effects/CellVanish.h"
#include "presentation/effects/CollapseSounds.h"
#include "presentation/effects/PointsPopup.h"

namespace gridfall {
namespace {

class EffectsTest : public PresentationTest {
 protected:
  // A sound player whose six layers each hold two clips named after the layer, e.g. "2_1b".
  AudioManager& BuildSounds() {
    auto& sounds = engine.CreateObject("AudioManager").AddComponent<AudioManager>();
    std::vector<AudioClipPtr>* layers[] = {&sounds.collapseLevel1_1, &sounds.collapseLevel1_2,
                                           &sounds.collapseLevel2_1, &sounds.collapseLevel2_2,
                                           &sounds.collapseLevel3_1, &sounds.collapseLevel3_2};
    const char* names[] = {"1_1", "1_2", "2_1", "2_2", "3_1", "3_2"};
    for (int i = 0; i < 6; ++i)
      for (const char* suffix : {"a", "b"}) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(names[i]) + suffix;
        clip->samples.assign(100, 0.0f);
        layers[i]->push_back(clip);
      }
    return sounds;
  }

  SoundSource& Source(const std::string& name) { return engine.CreateObject(name).AddComponent<SoundSource>(); }

  // The layers of the clips played since the test began: "1_1" for "1_1b".
  std::vector<std::string> PlayedLayers() {
    std::vector<std::string> layers;
    for (const auto& play : backend.recordedAudio().played()) layers.push_back(play.clipName.substr(0, 3));
    return layers;
  }

  // True when the game's own sequence is where a fresh one seeded with `seed` is: nothing was drawn.
  static bool NothingDrawnSince(std::uint64_t seed) {
    Random fresh;
    fresh.Seed(seed);
    return Random::Shared().Range(0, 1 << 30) == fresh.Range(0, 1 << 30);
  }
};

TEST_F(EffectsTest, CollapseSoundsPickTheirLayersByLineCount) {
  BuildSounds();
  SoundSource& first = Source("First");
  SoundSource& second = Source("Second");
  const struct {
    int lines;
    std::vector<std::string> layers;
  } cases[] = {{1, {"1_1", "1_2"}}, {2, {"2_1", "2_2"}}, {3, {"3_1", "3_2"}}, {6, {"3_1", "3_2"}}, {0, {}}};
  for (const auto& c : cases) {
    backend.recordedAudio().Clear();
    RunInFrame([&] { CollapseSounds::Play(c.lines, &first, &second, CollapseSounds::EmptyLayer::PlayTheOther); });
    EXPECT_EQ(PlayedLayers(), c.layers) << c.lines << " lines";
  }
}

TEST_F(EffectsTest, AnEmptyLayerSilencesOnlyItselfOrTheWholeClearByTheGamesRule) {
  AudioManager& sounds = BuildSounds();
  sounds.collapseLevel1_1.clear();
  SoundSource& source = Source("Fill");
  Random::Shared().Seed(7);
  RunInFrame([&] { CollapseSounds::Play(1, &source, &source, CollapseSounds::EmptyLayer::PlayNeither); });
  EXPECT_TRUE(PlayedLayers().empty());
  EXPECT_TRUE(NothingDrawnSince(7));

  RunInFrame([&] { CollapseSounds::Play(1, &source, &source, CollapseSounds::EmptyLayer::PlayTheOther); });
  EXPECT_EQ(PlayedLayers(), std::vector<std::string>{"1_2"});
}

TEST_F(EffectsTest, SoundsOffOrNoPlayerPlaysAndDrawsNothing) {
  SoundSource& source = Source("Fill");
  Random::Shared().Seed(3);
  RunInFrame([&] { CollapseSounds::Play(2, &source, &source, CollapseSounds::EmptyLayer::PlayTheOther); });
  EXPECT_TRUE(NothingDrawnSince(3));

  BuildSounds();
  GameData::getSharedGamedata().isSoundOff = true;
  Random::Shared().Seed(3);
  RunInFrame([&] { CollapseSounds::Play(2, &source, &source, CollapseSounds::EmptyLayer::PlayTheOther); });
  EXPECT_TRUE(PlayedLayers().empty());
  EXPECT_TRUE(NothingDrawnSince(3));
}

TEST_F(EffectsTest, AVanishingCellShrinksAwayWhileItsBurstPlaysAndLeaves) {
  GameObject& owner = engine.CreateObject("Board");
  GameObject& cell = engine.CreateObject("Cell", &owner);
  cell.setPosition({2, 3, 0});
  cell.setLocalScale({0.5f, 0.5f, 0.5f});
  const Prefab burstPrefab = [](Engine& e, GameObject* parent) -> GameObject& {
    GameObject& burst = e.CreateObject("Burst", parent);
    burst.AddComponent<ParticleEffect>().duration = 0.25f;
    return burst;
  };
  bool gone = false;
  RunInFrame([&] {
    CellVanish::Shrink(cell, 0.25f, 0.25f, owner.handle(), [&] { gone = true; });
    // A negative start plays at once, and the burst's stay counts from then.
    CellVanish::Burst(burstPrefab, cell, &owner, -0.05f, 0.25f);
  });
  GameObject* burst = owner.FindChild("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->position(), (Vec3{2, 3, 0}));
  EXPECT_EQ(burst->localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(burst->GetComponent<ParticleEffect>()->startDelay, -0.05f);
  engine.RunFrame();  // 0.25 s: the shrink only begins
  EXPECT_EQ(cell.localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  engine.RunFrame();  // 0.375 s: the burst's particles are done, and it stays a little
  EXPECT_NE(owner.FindChild("Burst"), nullptr);
  engine.RunFrame();
  engine.RunFrame();  // 0.625 s: the shrink is done, and the burst's 0.5 s are over
  EXPECT_TRUE(gone);
  EXPECT_EQ(cell.localScale(), (Vec3{0, 0, 0}));
  EXPECT_EQ(owner.FindChild("Burst"), nullptr);
}

TEST_F(EffectsTest, ThePointsPopupShowsItsTextRisesAndHidesAfterItsFall) {
  GameObject& owner = engine.CreateObject("Controller");
  GameObject& popup = engine.CreateObject("Popup");
  TextLabel& label = popup.AddComponent<TextLabel>();
  popup.SetActive(false);
  bool hidden = false;
  RunInFrame([&] { PointsPopup::Show(popup, &label, 219, {1, 2, 0}, 1, owner.handle(), [&] { hidden = true; }); });
  EXPECT_EQ(label.text, "+219");
  EXPECT_TRUE(popup.activeSelf());
  engine.RunFrame();  // 0.25 s: rising
  const float risen = popup.position().y;
  EXPECT_GT(risen, 2.5f);
  EXPECT_FALSE(hidden);
  for (int i = 0; i < 4; ++i) engine.RunFrame();  // 0.75 s: the fall from 0.3 s has ended
  EXPECT_TRUE(hidden);
  EXPECT_LT(popup.position().y, risen);
  EXPECT_FLOAT_EQ(popup.position().x, 1);
}

TEST_F(EffectsTest, TheGlowBreathesToItsLowAlphaAndBack) {
  GameObject& glow = engine.CreateObject("Glow");
  auto& sprite = glow.AddComponent<SpriteRenderer>();
  RunInFrame([&] {
    BreathingGlow::Start(glow.GetRef<SpriteRenderer>());
    BreathingGlow::Start(Ref<SpriteRenderer>());  // none: nothing
  });
  for (int i = 0; i < 7; ++i) engine.RunFrame();  // 1 s: at the low point
  EXPECT_NEAR(sprite.color.a, BreathingGlow::kAlpha, 0.01f);
  for (int i = 0; i < 8; ++i) engine.RunFrame();  // 2 s: back
  EXPECT_NEAR(sprite.color.a, 1.0f, 0.01f);
}

}  // namespace
}  // namespace gridfall
