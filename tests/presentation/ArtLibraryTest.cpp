// The generated art and sound: everything the scenes load is there, distinct, deterministic and sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtLibrary.h"
#include "art/ArtPaths.h"
#include "art/CellPainter.h"
#include "art/IconPainter.h"
#include "art/MusicLoop.h"
#include "art/SpriteCache.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace gridfall {
namespace {

// Checks generated sprites and clips by their data: dimensions, pixel differences, sample peaks
// and exact equality between runs. The path lists drive the loops, so a new asset is covered once
// its path is added to them. The Art tests share one Resources, filled before the first of them
// runs. The sprite cache is shared by the whole process, so tests that count paintings or expect
// unpainted pixels clear it first. Pixels are painted at their first read and sliced music is
// finished by Ready(), so the order of the checks matters there.
const std::vector<std::string> kInterfaceSprites = {
    art::kTileBackground, art::kBoardBackground, art::kPanel, art::kWhite,       art::kShadow,
    art::kMagicHat,       art::kMagicWand,       art::kBomb,  art::kBombWarning, art::kParticle,
    art::kPauseIcon,      art::kSkinIcon,        art::kStar};

const std::vector<std::string> kEffects = {art::kBombExploded, art::kOutOfMove,  art::kButtonClicked, art::kFingerMove,
                                           art::kDrop,         art::kReturned,   art::kNewBlocks,     art::kGameOver,
                                           art::kBombOpen,     art::kNewMagicHat};

// Adds the collapse clips to the effects: levels 1 to 3, layers 1 and 2, and clip numbers from 0,
// which makes 10 + 6 * kCollapseClipsPerList paths. The music is not among them: its 16 s or more
// would break the 1.2 s limit checked below.
std::vector<std::string> EffectAndCollapsePaths() {
  std::vector<std::string> paths = kEffects;
  for (int level = 1; level <= 3; ++level)
    for (int layer = 1; layer <= 2; ++layer)
      for (int n = 0; n < art::kCollapseClipsPerList; ++n) paths.push_back(art::CollapseClipPath(level, layer, n));
  return paths;
}

// The mean difference of two sprites of one size, per channel, 0 to 255.
double MeanDifference(const Sprite& a, const Sprite& b) {
  double sum = 0;
  // Both sprites need equal byte counts, since b is read at a's indices. The bytes widen to int
  // before the subtraction, so 10 - 20 gives -10 and not a wrapped 246.
  for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
  return sum / a.rgba.size();
}

class Art : public ::testing::Test {
 protected:
  // Generated once for the suite: the tests only read it.
  static void SetUpTestSuite() {
    resources = std::make_unique<Resources>();
    ArtLibrary::RegisterSprites(*resources);
    ArtLibrary::RegisterSounds(*resources);
  }
  static void TearDownTestSuite() { resources.reset(); }
  static SpritePtr Cell(int skin, int colour) { return resources->LoadSprite(art::SkinCellPath(skin, colour)); }
  static std::unique_ptr<Resources> resources;
};
std::unique_ptr<Resources> Art::resources;

TEST_F(Art, EverySpriteIsRegisteredAsASquareOneUnitAcross) {
  std::vector<std::string> paths = kInterfaceSprites;
  for (int skin = 0; skin < 6; ++skin)
    for (int colour = 0; colour < 7; ++colour) paths.push_back(art::SkinCellPath(skin, colour));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const SpritePtr sprite = resources->LoadSprite(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, sprite->height);
    EXPECT_EQ(sprite->size(), (Vec2{1, 1}));
    EXPECT_EQ(sprite->rgba.size(), static_cast<std::size_t>(sprite->width * sprite->height * 4));
  }
}

TEST_F(Art, CellsOfASkinAndTheSkinsThemselvesAllLookDifferent) {
  // Every pair of the 42 cells differs clearly, not in a few pixels only.
  for (int a = 0; a < 42; ++a)
    for (int b = a + 1; b < 42; ++b) {
      // One number stands for skin and colour: 9 is skin 1, colour 2, as 9 / 7 = 1 and 9 % 7 = 2.
      SCOPED_TRACE(testing::Message() << "skin " << a / 7 << " colour " << a % 7 << " and skin " << b / 7 << " colour "
                                      << b % 7);
      // Alpha counts in the mean, so for opaque cells the three colour channels must carry it: a
      // difference of 12 in each gives 36 / 4 = 9 and passes, while 10 gives 7.5 and fails.
      EXPECT_GT(MeanDifference(*Cell(a / 7, a % 7), *Cell(b / 7, b % 7)), 8.0);
    }
}

TEST_F(Art, ColourBlindSkinTellsItsColoursApartWithoutHue) {
  // The glyph's ink against the tile, as a grey picture would show it: no two colour indices share it.
  auto inkMask = [](const Sprite& cell) {
    auto grey = [&](int x, int y) {
      const std::uint8_t* p = &cell.rgba[(static_cast<std::size_t>(y) * cell.width + x) * 4];
      return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    };
    // This point at mid-height near the left edge must lie on the plain tile, outside the glyph,
    // because the whole mask is judged against it. A pixel is ink when its grey differs from the
    // tile by more than 60 of 255, lighter or darker.
    const double tile = grey(cell.width / 8, cell.height / 2);
    std::vector<bool> mask;
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x) mask.push_back(std::abs(grey(x, y) - tile) > 60);
    return mask;
  };
  for (int a = 0; a < 7; ++a)
    for (int b = a + 1; b < 7; ++b) {
      const auto maskA = inkMask(*Cell(5, a)), maskB = inkMask(*Cell(5, b));
      std::size_t differing = 0;
      for (std::size_t i = 0; i < maskA.size(); ++i) differing += maskA[i] != maskB[i];
      // More than 4 % of the pixels must differ; for a 100 by 100 mask that is at least 401.
      EXPECT_GT(differing, maskA.size() / 25) << "glyphs " << a << " and " << b;
    }
}

TEST_F(Art, EveryClipIsRegisteredShortAndAudible) {
  for (const std::string& path : EffectAndCollapsePaths()) {
    SCOPED_TRACE(path);
    const AudioClipPtr clip = resources->LoadClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->duration(), 0.05f);
    EXPECT_LE(clip->duration(), 1.2f);
    const std::vector<float>& samples = clip->Ready().samples;
    // The comparator ranks by magnitude, but max_element returns the signed sample, so a peak at
    // -0.8 needs the outer fabs.
    const float peak = std::fabs(*std::max_element(samples.begin(), samples.end(),
                                                   [](float x, float y) { return std::fabs(x) < std::fabs(y); }));
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
  }
}

TEST_F(Art, MusicIsAGentleLoopWithNoJumpAtItsLoopPoint) {
  const AudioClipPtr music = resources->LoadClip(art::kMusicBackground);
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->sampleRate == 22050 || music->sampleRate == 44100);
  EXPECT_GE(music->duration(), 16.0f);
  EXPECT_LE(music->duration(), 32.0f);
  const std::vector<float>& s = music->Ready().samples;
  float largestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  // Wrapping from the last sample to the first may step no further than the music already does
  // between neighbours, so the seam is no sharper than the rest.
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  // The loop point is not a silence: the music wraps around with its tails sounding.
  EXPECT_GT(std::fabs(s.front()) + std::fabs(s.back()), 0.0f);
}

// The music made a slice at a time, or begun in slices and finished by a reader, has the samples of
// the music composed at once.
TEST(MusicLoop, ComposedInSlicesOrFinishedByAReaderGivesTheSameSamplesAsComposedAtOnce) {
  const std::vector<float> atOnce = art::MusicLoop::Compose()->samples;
  ASSERT_FALSE(atOnce.empty());

  const AudioClipPtr sliced = art::MusicLoop::ComposeInSlices();
  int slices = 0;
  // A budget of 0 still has to make some progress per call, or this loop would not end. The call
  // that finishes returns true and is not counted, so more than 10 slices means at least 12 calls.
  while (!sliced->MakeFor(0)) {
    ++slices;
    EXPECT_TRUE(sliced->waitsForSlices());
    EXPECT_TRUE(sliced->samples.empty());
  }
  EXPECT_GT(slices, 10);
  EXPECT_FALSE(sliced->waitsForSlices());
  EXPECT_EQ(sliced->samples, atOnce);
  EXPECT_TRUE(sliced->MakeFor(0));  // a made clip stays made
  EXPECT_EQ(sliced->samples, atOnce);

  const AudioClipPtr begun = art::MusicLoop::ComposeInSlices();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(begun->MakeFor(0));
  // Ready() finishes what the five calls left, so a reader gets whole samples without driving the
  // slices.
  EXPECT_EQ(begun->Ready().samples, atOnce);
  EXPECT_FALSE(begun->waitsForSlices());
}

TEST_F(Art, GeneratingAgainGivesTheSamePixelsAndSamplesAndDrawsNoGameRandomNumbers) {
  Random::Shared().Seed(7);
  // The first draw after seeding is noted, then the seed is set again; if registration drew from
  // the shared source, the draw below would give a later number of the sequence.
  const int expected = Random::Shared().Range(0, 1000000);
  Random::Shared().Seed(7);
  Resources again;
  ArtLibrary::RegisterSprites(again);
  ArtLibrary::RegisterSounds(again);
  EXPECT_EQ(Random::Shared().Range(0, 1000000), expected);

  for (int skin = 0; skin < 6; ++skin)
    EXPECT_EQ(again.LoadSprite(art::SkinCellPath(skin, 3))->rgba, Cell(skin, 3)->rgba);
  for (const std::string& path : kInterfaceSprites)
    EXPECT_EQ(again.LoadSprite(path)->rgba, resources->LoadSprite(path)->rgba) << path;
  for (const std::string& path : EffectAndCollapsePaths())
    EXPECT_EQ(again.LoadClip(path)->Ready().samples, resources->LoadClip(path)->Ready().samples) << path;
  EXPECT_EQ(again.LoadClip(art::kMusicBackground)->Ready().samples,
            resources->LoadClip(art::kMusicBackground)->Ready().samples);
}

// Each sprite is painted once for the process: a second engine's resources hand out the first one's
// sprite, and only a cleared cache paints again, to the same pixels under a new texture id.
TEST(SpriteCache, ASecondEngineReusesThePaintingAndAClearedCachePaintsTheSamePixels) {
  art::SpriteCache& cache = art::SpriteCache::Shared();
  cache.Clear();
  Resources first, second;
  ArtLibrary::RegisterSprites(first);
  ArtLibrary::RegisterSprites(second);
  const std::vector<std::string> paths = {art::SkinCellPath(2, 4), art::kBoardBackground, art::kPlayIcon};
  for (const std::string& path : paths) {
    const SpritePtr painted = first.LoadSprite(path);
    ASSERT_NE(painted, nullptr) << path;
    EXPECT_EQ(second.LoadSprite(path), painted) << path;
  }
  // Three, although both engines' resources registered every sprite: only loaded paths count, and
  // the second one's loads add nothing.
  EXPECT_EQ(cache.paintings(), static_cast<int>(paths.size()));

  const SpritePtr before = first.LoadSprite(art::SkinCellPath(2, 4));
  cache.Clear();
  Resources third;
  ArtLibrary::RegisterSprites(third);
  const SpritePtr again = third.LoadSprite(art::SkinCellPath(2, 4));
  EXPECT_NE(again->id, before->id);
  EXPECT_EQ(again->rgba, before->rgba);
  // Clear also sets the count back to 0; otherwise this would be 4.
  EXPECT_EQ(cache.paintings(), 1);
}

// A load only measures the painting: the sprite has its size and border at once, and its pixels,
// painted at the first read, are the painter's own, byte for byte.
TEST(SpriteCache, ALoadedSpriteIsPaintedOnlyWhenItsPixelsAreFirstRead) {
  art::SpriteCache::Shared().Clear();
  Resources resources;
  ArtLibrary::RegisterSprites(resources);
  const struct {
    std::string path;
    SpritePtr (*paint)();
  } cases[] = {{art::kPanel, &art::IconPainter::Panel},
               {art::kBoardBackground, &art::IconPainter::BoardBackground},
               {art::SkinCellPath(4, 2), [] { return art::CellPainter::Paint(4, 2); }}};
  for (const auto& c : cases) {
    const SpritePtr loaded = resources.LoadSprite(c.path);
    ASSERT_NE(loaded, nullptr) << c.path;
    // This has to come before anything reads the pixels; the comparison of bytes below is what
    // paints them. c.paint() calls the painter directly, so it gives a separate sprite to compare
    // with.
    EXPECT_FALSE(loaded->rgba.painted()) << c.path;
    const SpritePtr painted = c.paint();
    EXPECT_EQ(loaded->width, painted->width) << c.path;
    EXPECT_EQ(loaded->height, painted->height) << c.path;
    EXPECT_EQ(loaded->pixelsPerUnit, painted->pixelsPerUnit) << c.path;
    EXPECT_EQ(loaded->sliceBorder, painted->sliceBorder) << c.path;
    EXPECT_TRUE(loaded->rgba.bytes() == painted->rgba.bytes()) << c.path;
    EXPECT_TRUE(loaded->rgba.painted()) << c.path;
  }
}

TEST(SpriteCache, AFailedPaintingIsNotKeptSoTheNextRequestPaintsAgain) {
  art::SpriteCache& cache = art::SpriteCache::Shared();
  int calls = 0;
  // The return type is spelled out because nullptr alone would make the lambda return
  // std::nullptr_t.
  const auto fails = [&calls]() -> SpritePtr {
    ++calls;
    return nullptr;
  };
  EXPECT_EQ(cache.Get("Test/Failing", fails), nullptr);
  EXPECT_EQ(cache.Get("Test/Failing", fails), nullptr);
  EXPECT_EQ(calls, 2);
  const auto paints = [&calls]() -> SpritePtr {
    ++calls;
    return Sprite::Create("Test/Painted", 1, 1, 1);
  };
  const SpritePtr painted = cache.Get("Test/Painted", paints);
  EXPECT_EQ(cache.Get("Test/Painted", paints), painted);
  // Two failed calls and one painting: the second request for "Test/Painted" was served from the
  // cache.
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace gridfall
