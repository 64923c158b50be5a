// Sound sources, the animation controller, particle bursts and the seeded random source.
#include "platform/Animator.h"
#include "platform/ParticleEffect.h"
#include "platform/Random.h"
#include "platform/SoundSource.h"
#include "tests/platform/EngineFixture.h"

namespace gridfall {
namespace {

// Checks timed behaviour by advancing the engine a set number of frames and comparing what was
// recorded or called back. The sound test reads the backend's list of plays, the animator test
// counts callbacks, and the particle test counts draw items. The frame counts fit a step of 1/60
// s, so 15 frames are 0.25 s; a different step would shift these expectations. The random tests
// need no engine and compare draws with a second run or with fixed numbers.
AudioClipPtr Clip(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  return clip;
}

class SoundTest : public EngineTest {
 protected:
  // Gives one line per recorded play, in order, such as "1 AudioManager drop once": frame, object,
  // clip, and a mark for one-shots. Comparing the whole list also catches plays that should not
  // have happened.
  std::vector<std::string> Played() {
    std::vector<std::string> played;
    for (const auto& p : backend.recordedAudio().played())
      played.push_back(std::to_string(p.frame) + " " + p.sourceName + " " + p.clipName + (p.oneShot ? " once" : ""));
    return played;
  }
};

TEST_F(SoundTest, ASourcePlaysOnlyWhileEnabledAndActiveAndRestartsWhenSwitchedBackOn) {
  GameObject& manager = engine.CreateObject("AudioManager");
  auto& music = manager.AddComponent<SoundSource>();
  music.clip = Clip("musicBackground");
  music.loop = true;
  music.playOnAwake = true;
  auto& effects = manager.AddComponent<SoundSource>();
  EXPECT_NE(music.sourceId(), effects.sourceId());

  RunFrames(1);  // the music starts with the source's first frame
  EXPECT_TRUE(music.isPlaying());
  effects.PlayOneShot(Clip("drop"));
  effects.PlayOneShot(Clip("drop"));  // one-shots overlap: both sound
  music.SetEnabled(false);
  EXPECT_FALSE(music.isPlaying());
  music.Play();  // silent while disabled
  RunFrames(1);
  // Switching on starts the music within this call, which the list shows as frame 2; the Play made
  // while disabled would have been listed under frame 1.
  music.SetEnabled(true);
  manager.SetActive(false);
  effects.PlayOneShot(Clip("returned"));  // silent on an inactive object
  EXPECT_EQ(Played(), (std::vector<std::string>{"1 AudioManager musicBackground", "1 AudioManager drop once",
                                                "1 AudioManager drop once", "2 AudioManager musicBackground"}));
}

TEST_F(SoundTest, AnAnimatorPlaysItsClipOncePerSwitchOnAndCallsBackAtTheEnd) {
  GameObject& warning = engine.CreateObject("BombWarning");
  auto& animator = warning.AddComponent<Animator>();
  int ended = 0;
  float lastT = -1;
  animator.Bind("isExploded", {0.5f, [&](GameObject&, float t) { lastT = t; }, [&] { ++ended; }});
  animator.SetBool("isExploded", true);
  animator.SetBool("isExploded", true);  // no change, no second play
  RunFrames(15);
  EXPECT_NEAR(lastT, 0.5f, 1e-4f);
  EXPECT_EQ(ended, 0);
  RunFrames(30);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(lastT, 1.0f);
  EXPECT_TRUE(animator.GetBool("isExploded"));
  // The flag stays true after the clip ends, so it has to go off and on again to start a second
  // play.
  animator.SetBool("isExploded", false);
  animator.SetBool("isExploded", true);
  RunFrames(30);
  EXPECT_EQ(ended, 2);
}

TEST_F(SoundTest, AParticleBurstWaitsForItsDelayAndFadesOutOverItsDuration) {
  GameObject& cell = engine.CreateObject("Explosion");
  cell.setLocalPosition({1, 1, 0});
  auto& effect = cell.AddComponent<ParticleEffect>();
  effect.startDelay = 0.1f;
  effect.duration = 0.5f;
  effect.Play();
  auto quads = [&] { return engine.CollectDrawList().items.size(); };
  RunFrames(5);
  EXPECT_EQ(quads(), 0u);
  RunFrames(2);
  EXPECT_EQ(quads(), static_cast<std::size_t>(effect.count));
  // 37 frames in total are about 0.617 s, just past the 0.6 s of delay plus duration.
  RunFrames(30);
  EXPECT_EQ(quads(), 0u);
  EXPECT_FALSE(effect.isPlaying());
}

TEST(Random, TheSameSeedDrawsTheSameNumbersInRange) {
  Random random;
  random.Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    const int value = random.Range(3, 10);
    EXPECT_GE(value, 3);
    EXPECT_LT(value, 10);
    first.push_back(value);
    const float f = random.Range(20.0f, 30.0f);
    EXPECT_GE(f, 20.0f);
    EXPECT_LT(f, 30.0f);
  }
  random.Seed(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(random.Range(3, 10), first[static_cast<std::size_t>(i)]);
    // The unused draw keeps the sequence in step: the first pass drew a float after each integer.
    random.Range(20.0f, 30.0f);
  }
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, DrawsDoNotDependOnTheStandardLibrary) {
  // The generator's raw output is fixed by the language and the mapping to a range is ours, so these
  // numbers are the same with every standard library; a replay of a seeded run depends on it.
  Random random;
  random.Seed(20261223);
  std::vector<int> digits;
  for (int i = 0; i < 8; ++i) digits.push_back(random.Range(0, 10));
  EXPECT_EQ(digits, (std::vector<int>{5, 1, 1, 5, 1, 0, 8, 3}));
  random.Seed(7);
  std::vector<int> wide;
  for (int i = 0; i < 4; ++i) wide.push_back(random.Range(-1000000, 1000000));
  EXPECT_EQ(wide, (std::vector<int>{741615, -586108, 725721, 975286}));
  EXPECT_FLOAT_EQ(random.Range(20.0f, 30.0f), 24.3840923f);
}

}  // namespace
}  // namespace gridfall
