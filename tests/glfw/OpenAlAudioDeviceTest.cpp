// Sound through OpenAL: a source's main voice and one-shots, stopping, and a machine with no device.
#include "platform/backends/glfw/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gridfall {
namespace {

AudioClipPtr Tone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->sampleRate = 22050;
  clip->samples.resize(static_cast<std::size_t>(seconds * clip->sampleRate));
  for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.2f * std::sin(i * 0.05f);
  return clip;
}

SoundPlay On(int source, AudioClipPtr clip, bool oneShot, bool loop = false) {
  SoundPlay play;
  play.sourceId = source;
  play.clip = std::move(clip);
  play.oneShot = oneShot;
  play.loop = loop;
  play.volume = 0;  // the tests make no noise
  return play;
}

TEST(OpenAlAudioDevice, PlaysStopsAndOverlapsOneShotsOrStaysSilentWithoutADevice) {
  OpenAlAudioDevice device;
  const AudioClipPtr music = Tone(0.5f), click = Tone(0.5f);
  device.Play(On(1, music, false, true));
  device.Play(On(2, click, true));
  device.Play(On(2, click, true));  // a second one-shot of the same clip overlaps the first
  EXPECT_FALSE(device.IsPlaying(3));
  if (device.silent()) {
    // No device on this machine: nothing plays, and nothing fails.
    EXPECT_FALSE(device.problem().empty());
    EXPECT_FALSE(device.IsPlaying(1));
    device.Stop(1);
    return;
  }
  EXPECT_TRUE(device.IsPlaying(1));
  EXPECT_TRUE(device.IsPlaying(2));
  EXPECT_EQ(device.clipCount(), 2u);  // each clip is uploaded once, however often it plays

  device.Stop(2);
  EXPECT_FALSE(device.IsPlaying(2));
  EXPECT_TRUE(device.IsPlaying(1));  // other sources play on
  device.Stop(1);
  EXPECT_FALSE(device.IsPlaying(1));
}

TEST(OpenAlAudioDevice, EmptyOrBrokenClipsAreDropped) {
  OpenAlAudioDevice device;
  auto empty = std::make_shared<AudioClip>();
  auto noRate = std::make_shared<AudioClip>(*Tone(0.1f));
  noRate->sampleRate = 0;
  device.Play(On(1, nullptr, false));
  device.Play(On(1, empty, true));
  device.Play(On(1, noRate, false));
  EXPECT_FALSE(device.IsPlaying(1));
  EXPECT_EQ(device.clipCount(), 0u);
}

}  // namespace
}  // namespace gridfall
