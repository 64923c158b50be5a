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

}  // namespace
}  // namespace gridfall
