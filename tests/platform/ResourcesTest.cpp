// Resources made when first needed: a sprite painted at its first load, a clip made at its first read.
#include <gtest/gtest.h>

#include "platform/AudioClip.h"
#include "platform/Resources.h"

namespace gridfall {
namespace {

TEST(ResourcesTest, ASpriteWithAPainterIsPaintedOnceAtItsFirstLoad) {
  Resources resources;
  int paintings = 0;
  resources.AddSprite("Cell", [&paintings] {
    ++paintings;
    return Sprite::Create("cell", 4, 4, 4);
  });
  EXPECT_EQ(paintings, 0);
  const SpritePtr first = resources.LoadSprite("Cell");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(resources.LoadSprite("Cell"), first);
  EXPECT_EQ(paintings, 1);
  EXPECT_EQ(resources.LoadSprite("Missing"), nullptr);
  // A sprite given later under the same path takes its place.
  const SpritePtr given = Sprite::Create("given", 2, 2, 2);
  resources.AddSprite("Cell", given);
  EXPECT_EQ(resources.LoadSprite("Cell"), given);
}

TEST(ResourcesTest, AClipMadeLaterHasItsSamplesOnceReadyIsCalled) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 10;
  clip->maker = std::make_shared<AudioClip::Maker>();
  int makings = 0;
  clip->maker->make = [&makings] {
    ++makings;
    return std::vector<float>(25, 0.5f);
  };
  EXPECT_TRUE(clip->samples.empty());
  EXPECT_EQ(makings, 0);
  EXPECT_FLOAT_EQ(clip->duration(), 2.5f);
  EXPECT_EQ(clip->Ready().samples.size(), 25u);
  EXPECT_EQ(makings, 1);
}

}  // namespace
}  // namespace gridfall
