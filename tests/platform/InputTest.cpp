// Touch phases frame by frame, and key names.
#include "tests/platform/EngineFixture.h"

namespace gridfall {
namespace {

// Checks how queued touches and keys are spread over frames. Events go into a queue at any time,
// and BeginFrame moves them into the state that the getters report, at most one phase per finger
// and one press per key each frame. Most tests drive Input directly and read the phases through
// this helper, in the order the touches are held. The last one goes through the backend and a
// whole engine frame.
std::vector<TouchPhase> Phases(const Input& input) {
  std::vector<TouchPhase> phases;
  for (const Touch& touch : input.touches()) phases.push_back(touch.phase);
  return phases;
}

using Phases_ = std::vector<TouchPhase>;

TEST(Input, ATapReportedInOneGoStillTakesTwoFramesAndEndedTouchesLastOneFrame) {
  Input input;
  input.Queue({0, TouchPhase::Began, {100, 200}});
  input.Queue({0, TouchPhase::Moved, {110, 200}});
  input.Queue({0, TouchPhase::Ended, {120, 200}});
  input.BeginFrame();
  // All three events were waiting, but just the first is taken; a tap merged into one frame would
  // hide its Began from game code.
  EXPECT_EQ(Phases(input), Phases_{TouchPhase::Began});
  input.BeginFrame();
  EXPECT_EQ(Phases(input), Phases_{TouchPhase::Moved});
  EXPECT_EQ(input.touches()[0].position, (Vec2{110, 200}));
  input.BeginFrame();
  EXPECT_EQ(Phases(input), Phases_{TouchPhase::Ended});
  // An ended touch is still listed in the frame that reports its end, and is gone in the next.
  EXPECT_EQ(input.touchCount(), 1);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, FingersAdvanceIndependentlyAndHeldOnesBecomeStationary) {
  Input input;
  input.Queue({0, TouchPhase::Began, {1, 1}});
  input.Queue({1, TouchPhase::Began, {2, 2}});
  input.BeginFrame();
  EXPECT_EQ(Phases(input), (Phases_{TouchPhase::Began, TouchPhase::Began}));
  input.Queue({1, TouchPhase::Moved, {3, 3}});
  input.BeginFrame();
  // Finger 0 had no new event, so it turns Stationary, while finger 1 moves on in the same frame.
  EXPECT_EQ(Phases(input), (Phases_{TouchPhase::Stationary, TouchPhase::Moved}));
  input.Queue({0, TouchPhase::Cancelled, {1, 1}});
  input.BeginFrame();
  EXPECT_EQ(Phases(input), (Phases_{TouchPhase::Cancelled, TouchPhase::Stationary}));
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 1);
  EXPECT_EQ(input.touches()[0].position, (Vec2{3, 3}));
}

TEST(Input, KeysAreDownForTheFrameOfThePressAndHeldUntilReleased) {
  Input input;
  input.QueueKeyDown(Key::Space);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.QueueKeyUp(Key::Space);
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST(Input, PressesFasterThanTheFramesAreEachDeliveredInALaterFrame) {
  Input input;
  for (int i = 0; i < 4; ++i) {
    input.QueueKeyDown(Key::S);
    input.QueueKeyUp(Key::S);
  }
  input.QueueKeyDown(Key::T);
  int presses = 0;
  // Six frames are more than four presses need, so the spare ones would reveal a press counted
  // twice.
  for (int frame = 0; frame < 6; ++frame) {
    input.BeginFrame();
    presses += input.GetKeyDown(Key::S);
    if (frame == 0) {
      EXPECT_TRUE(input.GetKeyDown(Key::T));  // other keys do not wait behind them
    }
  }
  EXPECT_EQ(presses, 4);
  EXPECT_FALSE(input.GetKey(Key::S));
}

TEST(Input, KeyNamesOfTheDriver) {
  const std::pair<const char*, Key> cases[] = {
      {"left", Key::Left},     {"Up", Key::Up},         {"space", Key::Space}, {"return", Key::Return},
      {"enter", Key::Return},  {"escape", Key::Escape}, {"a", Key::A},         {"Z", Key::Z},
      {"0", Key::Digit0},      {"9", Key::Digit9},      {"f1", Key::Unknown},  {"", Key::Unknown},
      {"leftt", Key::Unknown},
  };
  // Case does not matter, but the whole name must match: "leftt" and the empty name give Unknown.
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << name;
}

TEST(Input, TheHeadlessBackendDeliversAtTheNextFrameAndReleasesKeysAfterOne) {
  HeadlessBackend backend;
  Engine engine(backend);
  backend.QueueTouch({0, TouchPhase::Began, {540, 960}});
  backend.QueueKeyDown(Key::R);
  EXPECT_EQ(engine.input().touchCount(), 0);
  engine.RunFrame();
  EXPECT_EQ(engine.input().touchCount(), 1);
  EXPECT_TRUE(engine.input().GetKeyDown(Key::R));
  engine.RunFrame();
  EXPECT_EQ(Phases(engine.input()), Phases_{TouchPhase::Stationary});
  // No key-up was queued here; the backend lets go of the key by itself after one frame.
  EXPECT_FALSE(engine.input().GetKey(Key::R));
}

}  // namespace
}  // namespace gridfall
