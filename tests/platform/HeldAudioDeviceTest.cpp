// The held sound output: nothing reaches the device before the release, and the release hands on what
// a device would be playing by then, in order.
#include <gtest/gtest.h>

#include "platform/HeldAudioDevice.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace gridfall {
namespace {

AudioClipPtr Clip(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  return clip;
}

SoundPlay Plain(int source, const std::string& clip, bool loop = false) {
  return {source, "s", Clip(clip), false, loop, 1};
}
SoundPlay Once(int source, const std::string& clip) { return {source, "s", Clip(clip), true, false, 1}; }

class HeldAudioDeviceTest : public ::testing::Test {
 protected:
  std::vector<std::string> Played() const {
    std::vector<std::string> played;
    for (const auto& p : recording.played()) played.push_back(p.clipName + (p.oneShot ? " once" : ""));
    return played;
  }

  RecordingAudioDevice recording;
  int reached = 0;
  HeldAudioDevice held{[this]() -> AudioDevice& {
    ++reached;
    return recording;
  }};
};

TEST_F(HeldAudioDeviceTest, HoldsWithoutReachingTheDeviceAndHandsOnWhatWouldBePlayingInOrder) {
  held.Play(Plain(1, "musicMenu", true));
  held.Play(Once(2, "click"));
  held.Play(Plain(1, "musicBackground", true));  // replaces the source's last plain play
  held.Play(Once(2, "drop"));                    // one-shots overlap: both are kept
  held.Play(Plain(3, "whoosh"));
  held.Stop(3);  // stopped before it was handed on: never sounds
  EXPECT_TRUE(held.IsPlaying(1));
  EXPECT_TRUE(held.IsPlaying(2));
  EXPECT_FALSE(held.IsPlaying(3));
  EXPECT_EQ(reached, 0);

  held.Release();
  EXPECT_FALSE(held.holding());
  EXPECT_EQ(Played(), (std::vector<std::string>{"click once", "musicBackground", "drop once"}));
  EXPECT_TRUE(held.IsPlaying(1));  // now the device's own answer: the looping music
}

TEST_F(HeldAudioDeviceTest, ReleasedGoesStraightThroughAndAnEmptyReleaseOpensNothing) {
  held.Release();
  EXPECT_EQ(reached, 0);
  held.Release();  // a second release changes nothing
  held.Play(Plain(1, "musicBackground", true));
  EXPECT_EQ(Played(), (std::vector<std::string>{"musicBackground"}));
  EXPECT_TRUE(held.IsPlaying(1));
  held.Stop(1);
  EXPECT_FALSE(held.IsPlaying(1));
}

// A clip made in three slices, as the music is.
AudioClipPtr SlicedClip(const std::string& name, int* slicesLeft) {
  return AudioClip::MadeInSlices(
      name, 44100, [slicesLeft] { return *slicesLeft == 0 || --*slicesLeft == 0; },
      [name] {
        auto made = std::make_shared<AudioClip>();
        made->name = name;
        made->samples = {0.5f};
        return made;
      });
}

TEST_F(HeldAudioDeviceTest, AClipMadeInSlicesIsHeldUntilComposedWhileOthersGoStraightThrough) {
  int slicesLeft = 3;
  held.Play({1, "s", SlicedClip("musicBackground", &slicesLeft), false, true, 1});
  held.Release();
  EXPECT_EQ(reached, 1);  // the device opens at the release, before the music is ready
  EXPECT_TRUE(recording.played().empty());
  held.Play(Once(2, "click"));
  EXPECT_EQ(Played(), (std::vector<std::string>{"click once"}));
  EXPECT_TRUE(held.IsPlaying(1));

  held.Compose(0);
  held.Compose(0);
  EXPECT_EQ(slicesLeft, 1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"click once"}));
  held.Compose(0);  // the last slice: handed on in the next frame, not beside the composing
  EXPECT_EQ(Played(), (std::vector<std::string>{"click once"}));
  held.Compose(0);
  EXPECT_EQ(Played(), (std::vector<std::string>{"click once", "musicBackground"}));
  held.Compose(0);  // nothing left to hand on
  EXPECT_EQ(recording.played().size(), 2u);

  // Stopped while still being composed: it never sounds; a plain play of a ready clip replaces it.
  int otherSlices = 3;
  held.Play({3, "s", SlicedClip("musicGame", &otherSlices), false, true, 1});
  held.Stop(3);
  EXPECT_FALSE(held.IsPlaying(3));
  held.Play({4, "s", SlicedClip("musicGame", &otherSlices), false, true, 1});
  held.Play(Plain(4, "whoosh"));
  for (int i = 0; i < 4; ++i) held.Compose(0);
  EXPECT_EQ(Played(), (std::vector<std::string>{"click once", "musicBackground", "whoosh"}));
}

}  // namespace
}  // namespace gridfall
