// Drawing between frames: cached matrices that follow every change, the sort, and the change signal.
#include "platform/Camera.h"
#include "platform/Rectangle.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "tests/platform/EngineFixture.h"

namespace gridfall {
namespace {

// Checks what the engine draws, through a draw list and a change signal that can be read without a
// screen. SetUp gives the tests one camera and one sprite at the end of a Root, Middle, Leaf
// chain. Each test then edits objects and collects the list, or runs frames, and compares the
// result with one worked out by hand or from the leaf's world matrix. The edits build on each
// other within a test, so their order matters. The last test shares the fixture but looks at the
// sound and log records of the headless backend.
class DrawingTest : public EngineTest {
 protected:
  // 100 by 100 pixels at 100 per unit makes one world unit a side, which is why Expected starts
  // from corners at plus and minus 0.5.
  const SpritePtr sprite = Sprite::Create("cell", 100, 100, 100);
  // The order of these members matters: each object is the parent passed to the next. The engine
  // belongs to the base class, so it is already built here.
  GameObject& root = engine.CreateObject("Root");
  GameObject& middle = engine.CreateObject("Middle", &root);
  GameObject& leaf = engine.CreateObject("Leaf", &middle);
  SpriteRenderer& leafRenderer = leaf.AddComponent<SpriteRenderer>();

  void SetUp() override {
    // The order of the layer names is the drawing order, back to front; ANewOrderIsSortedAgain
    // relies on it.
    engine.Configure({"", {"Default", "UI", "Overlay"}});
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.setLocalPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    leafRenderer.sprite = sprite;
    // With these three values the leaf's centre is at x = 1 + 2 * 0.5 = 2 and y = 2 * 0.5 = 1, and
    // its sprite is two units wide.
    root.setLocalPosition({1, 0, 0});
    middle.setLocalScale({2, 2, 1});
    leaf.setLocalPosition({0.5f, 0.5f, 0});
  }
  // The leaf's corners worked out from scratch, the way the cache must agree with.
  static std::vector<Vec2> Expected(const GameObject& object) {
    const Mat4 world = object.localToWorld();
    std::vector<Vec2> corners;
    // Counter-clockwise from the bottom left. The corners are compared by index, so this must be
    // the order the draw list uses.
    for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}}) {
      const Vec3 p = world.TransformPoint({c.x, c.y, 0});
      corners.push_back({p.x, p.y});
    }
    return corners;
  }
  void ExpectLeafDrawnWhereItIs(const std::string& step) {
    const DrawList list = engine.CollectDrawList();
    // An assert rather than an expect, because the loop below reads items[0]. It leaves just this
    // helper, so later steps still run.
    ASSERT_EQ(list.items.size(), 1u) << step;
    const std::vector<Vec2> expected = Expected(leaf);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(list.items[0].corners[i].x, expected[i].x, 1e-4f) << step << " corner " << i;
      EXPECT_NEAR(list.items[0].corners[i].y, expected[i].y, 1e-4f) << step << " corner " << i;
    }
  }
};

TEST_F(DrawingTest, CachedMatricesFollowEveryChangeOfTheObjectOrAnyParent) {
  // Has no renderer, so it adds nothing to the list and the count of one item still holds.
  GameObject& elsewhere = engine.CreateObject("Elsewhere");
  elsewhere.setLocalPosition({-3, 2, 0});
  // The steps run in this order on the same objects, with a drawing after each. That drawing fills
  // the caches, so a change that failed to reach the leaf would show stale corners.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"first drawing", [] {}},
      {"the root moves",
       [&] {
         // Moves the leaf's centre to (2 + 1, -1 + 1) = (3, 0) without touching the leaf itself.
         root.setLocalPosition({2, -1, 0});
       }},
      {"the middle turns",
       [&] {
         middle.setLocalEulerAngles({0, 0, 30});
       }},
      {"the leaf is placed in the world",
       [&] {
         // A world position has to be turned into a local one through the moved, turned and
         // doubled parents: the leaf's local place becomes about (-0.616, 0.933).
         leaf.setPosition({0, 0, 0});
       }},
      {"the middle is hidden", [&] { middle.SetActive(false); }},
      {"the root moves while the middle is hidden",
       [&] {
         // Nothing is drawn at this step, so the change must still count when the middle shows
         // again, with the leaf now at (-3, 2).
         root.setLocalPosition({-1, 1, 0});
       }},
      {"the middle shows again", [&] { middle.SetActive(true); }},
      {"the leaf moves to another parent", [&] { leaf.SetParent(&elsewhere, false); }},
      {"its new parent scales",
       [&] {
         elsewhere.setLocalScale({0.5f, 3, 1});
       }},
      {"nothing changes", [] {}},
  };
  for (const auto& [name, change] : steps) {
    change();
    // The leaf hangs below the middle, so hiding the middle must empty the whole list.
    if (middle.activeSelf())
      ExpectLeafDrawnWhereItIs(name);
    else
      EXPECT_TRUE(engine.CollectDrawList().items.empty()) << name;
  }
}

TEST_F(DrawingTest, ANewOrderIsSortedAgain) {
  GameObject& other = engine.CreateObject("Other");
  auto& otherRenderer = other.AddComponent<SpriteRenderer>();
  otherRenderer.sprite = sprite;
  otherRenderer.color = Color::Black();
  auto firstColor = [&] { return engine.CollectDrawList().items.at(0).color; };
  // Layer and order are equal here, and Root was created before Other, so the white leaf comes
  // first.
  EXPECT_EQ(firstColor(), Color::White());  // tree order
  leafRenderer.sortingOrder = 1;
  EXPECT_EQ(firstColor(), Color::Black());
  leafRenderer.sortingOrder = 0;
  // The orders are equal again, so now the layer alone puts the leaf behind Other in the list: UI
  // comes after Default.
  leafRenderer.sortingLayer = "UI";
  EXPECT_EQ(firstColor(), Color::Black());
  otherRenderer.sortingLayer = "Overlay";
  EXPECT_EQ(firstColor(), Color::White());
}

TEST_F(DrawingTest, AFrameCountsAsChangedOnlyWhenItsPictureDiffersAndTheEngineSaysWhenItNeedsTheNext) {
  backend.setKeepDrawList(true);  // a reader: the engine draws and compares
  GameObject& title = engine.CreateObject("Title");
  title.AddComponent<Rectangle>().setSize(2, 1);
  auto& label = title.AddComponent<TextLabel>();
  label.text = "1";
  // The first frame draws a new picture and the second repeats it, so the signal has settled
  // before the changes begin.
  RunFrames(2);
  EXPECT_FALSE(engine.screenChanged());
  EXPECT_DOUBLE_EQ(engine.NeedsFrameWithin(), Engine::kLongestIdleWait);

  // Hiding the leaf comes last, since the tint and the parent's move alter the picture just while
  // the leaf is drawn.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a label's text", [&] { label.text = "2"; }},
      {"a sprite's tint", [&] { leafRenderer.color.a = 0.5f; }},
      {"a parent's place",
       [&] {
         root.setLocalPosition({0, 0, 0});
       }},
      {"an object hidden", [&] { leaf.SetActive(false); }},
  };
  for (const auto& [name, change] : changes) {
    change();
    engine.RunFrame();
    EXPECT_TRUE(engine.screenChanged()) << name;
    // A changed frame asks for the next one at once, with no idle wait.
    EXPECT_EQ(engine.NeedsFrameWithin(), 0) << name;
    engine.RunFrame();
    EXPECT_FALSE(engine.screenChanged()) << "the frame after " << name;
  }

  // A fade step smaller than one eight-bit step shows the same picture.
  label.color.a -= 0.001f;
  engine.RunFrame();
  EXPECT_FALSE(engine.screenChanged());

  engine.routines().After(title, 0.05f, "Later", [] {});
  engine.RunFrame();
  EXPECT_NEAR(engine.NeedsFrameWithin(), 0.05 - 1.0 / 60, 1e-4);  // one frame of the delay has run
  // A one-second move is under way, so the wait drops to zero even though the delayed call is
  // still some time off.
  engine.animations().Animate(title, Animation::MoveTo({1, 1, 0}).Time(1));
  engine.RunFrame();
  EXPECT_EQ(engine.NeedsFrameWithin(), 0);
}

TEST_F(DrawingTest, TheSoundRecorderAndTheLogKeepABoundedWindowOfTheLatest) {
  RecordingAudioDevice& audio = backend.recordedAudio();
  // The extra 3 keeps the total from being a multiple of the window size, so the checks do not
  // depend on ending at a round count.
  const std::size_t total = 5 * RecordingAudioDevice::kKeptSounds + 3;
  for (std::size_t i = 0; i < total; ++i) audio.Play(SoundPlay{1, "source" + std::to_string(i), nullptr, true});
  EXPECT_EQ(audio.totalPlayed(), total);
  // The size is checked as a range, which lets old entries be dropped in batches instead of one
  // per sound.
  EXPECT_GE(audio.played().size(), RecordingAudioDevice::kKeptSounds);
  EXPECT_LT(audio.played().size(), 2 * RecordingAudioDevice::kKeptSounds);
  EXPECT_EQ(audio.played().back().sourceName, "source" + std::to_string(total - 1));
  // The window is contiguous: its first entry is the sound the running count says it is.
  EXPECT_EQ(audio.played().front().sourceName, "source" + std::to_string(total - audio.played().size()));

  // The log gets the same treatment: bounded in size, with the newest line last.
  for (std::size_t i = 0; i < total; ++i) engine.Log("line " + std::to_string(i));
  EXPECT_LT(backend.logLines().size(), 2 * HeadlessBackend::kKeptLogLines);
  EXPECT_EQ(backend.logLines().back(), "line " + std::to_string(total - 1));
}

}  // namespace
}  // namespace gridfall
