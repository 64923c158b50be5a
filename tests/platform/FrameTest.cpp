// The frame: its fixed order, the clock's fixed steps, routines, delayed calls and notifications.
#include "tests/platform/EngineFixture.h"

namespace gridfall {
namespace {

using Log = std::vector<std::string>;

// Pins down when things happen within a frame and across frames. Most tests let Recorder
// components and small callbacks write to a log, run a known number of 1/60 s frames, and compare
// the whole log, so both the order and the absence of events are checked. The Clock and
// Notifications tests use those classes alone, without an engine. Delays are chosen against the
// frame length, so a change to the frame duration of the backend would shift the expected counts.
class FrameTest : public EngineTest {};

TEST_F(FrameTest, EachFrameRunsItsPhasesInTheDocumentedOrder) {
  engine.clock().setFixedInterval(1.0f / 60);  // one fixed step per frame
  engine.scenes().Register("Main", [this](Engine& e) {
    GameObject& probe = e.CreateObject("Probe");
    probe.AddComponent<Recorder>(log, "probe");
    auto& hooks = probe.AddComponent<Hooks>();
    // The timed work is requested from Start, so the log of the first frame shows which kinds
    // already run in that same frame.
    hooks.onStart = [this](Hooks& self) {
      GameObject& owner = self.gameObject();
      // Copied into the mutable callback below, so the count lives on inside the routine after
      // this function has returned.
      int steps = 0;
      self.engine().routines().Start(
          owner,
          [this, steps](float) mutable {
            log.push_back("routine " + std::to_string(++steps));
            // True asks for another step: the first call returns true, the second false, which
            // ends the routine.
            return steps < 2;
          },
          self.engine().deltaTime());
      // Even a delay of zero does not run at the request; the call comes in the second frame,
      // after the routines.
      self.engine().routines().After(owner, 0, "Call", [this] { log.push_back("call"); });
      // There is no setter and no duration, so the completion callback is the one visible effect.
      self.engine().animations().Animate(
          owner, Animation::ValueTo(0, 1, nullptr).Time(0).OnComplete("Done", owner.handle(), [this] {
            log.push_back("complete");
          }));
    };
  });
  // Loading builds the scene at once, so Awake has run, but Start waits for the first frame.
  engine.LoadSceneNow(0);
  EXPECT_EQ(log, Log{"probe:awake"});
  log.clear();
  RunFrames(1);
  // "routine 1" stands before the fixed step because a routine takes its first step inside the
  // call that starts it. It gets no second step in this frame.
  EXPECT_EQ(log, (Log{"probe:start", "routine 1", "probe:fixed", "probe:update", "complete"}));
  log.clear();
  RunFrames(1);
  EXPECT_EQ(log, (Log{"probe:fixed", "probe:update", "routine 2", "call"}));
}

TEST_F(FrameTest, ComponentsMadeDuringUpdateStartNextFrameThoseOfFixedStepsAtOnce) {
  engine.clock().setFixedInterval(1.0f / 60);
  GameObject& maker = engine.CreateObject("Maker");
  auto& hooks = maker.AddComponent<Hooks>();
  bool made = false;
  // The flag is still false here in the first frame, because onUpdate sets it later in that frame.
  // Each hook therefore makes exactly one object.
  hooks.onFixedUpdate = [&](Hooks& self) {
    if (!made) self.engine().CreateObject("FromFixed").AddComponent<Recorder>(log, "fixed-made");
  };
  hooks.onUpdate = [&](Hooks& self) {
    if (!made) self.engine().CreateObject("FromUpdate").AddComponent<Recorder>(log, "update-made");
    made = true;
  };
  RunFrames(1);
  // The object from the fixed step starts in time for this frame's Update. The one made during
  // Update just wakes; it neither starts nor updates yet.
  EXPECT_EQ(log, (Log{"fixed-made:awake", "fixed-made:start", "update-made:awake", "fixed-made:update"}));
  log.clear();
  RunFrames(1);
  // The late object starts at the head of the second frame, before the fixed step, and from then
  // on takes part in both passes.
  EXPECT_EQ(log, (Log{"update-made:start", "fixed-made:fixed", "update-made:fixed", "fixed-made:update",
                      "update-made:update"}));
}

TEST_F(FrameTest, OnlyEnabledComponentsOfActiveObjectsStartAndUpdateButAllHearAppEvents) {
  // A step of 10 s never falls due in these few frames, which keeps fixed updates out of the log.
  engine.clock().setFixedInterval(10);
  GameObject& parent = engine.CreateObject("Parent");
  GameObject& child = engine.CreateObject("Child", &parent);
  child.AddComponent<Recorder>(log, "child");
  auto& disabled = engine.CreateObject("Other").AddComponent<Recorder>(log, "disabled");
  disabled.enabled = false;
  parent.SetActive(false);
  // Both recorders woke when they were added; clearing here also means that the two frames below
  // must add nothing.
  log.clear();
  RunFrames(2);
  engine.SendAppEvent(AppEvent::Background);
  EXPECT_EQ(log, (Log{"child:background", "disabled:background"}));
  log.clear();
  parent.SetActive(true);
  RunFrames(1);
  // Start was held back, not lost: it comes in the first frame in which the child is active.
  EXPECT_EQ(log, (Log{"child:start", "child:update"}));
  log.clear();
  backend.QueueAppEvent(AppEvent::Quit);
  RunFrames(1);
  EXPECT_TRUE(engine.quitRequested());
  // The queued quit arrives before Update, and the frame it arrives in still runs to its end.
  EXPECT_EQ(log, (Log{"child:quit", "disabled:quit", "child:update"}));
}

// One run of the clock: a number of equal frames, all durations in seconds, and the fixed steps
// owed in total at the end.
struct StepCase {
  float interval;
  float frameDuration;
  int frames;
  int expectedSteps;
};

TEST(Clock, FixedStepsAccumulateAcrossFramesWithoutDrift) {
  // Several cases end exactly on a step, where a small rounding error would cost or add one: 3
  // frames are 0.05 s, two steps of 0.025 s. For the stall, a third of a second holds 16 whole
  // steps of 0.02 s.
  const StepCase cases[] = {
      {0.02f, 1.0f / 60, 60, 50},        // 1 s of 20 ms steps
      {1.0f / 60, 1.0f / 60, 600, 600},  // one step per frame, for ten seconds
      {0.4f, 1.0f / 60, 24, 1},          // the first fall step lands on frame 24
      {0.4f, 1.0f / 60, 23, 0},
      {0.025f, 1.0f / 60, 3, 2},
      {0.02f, 5.0f, 1, 16},  // a stall: only a third of a second is owed
  };
  for (const StepCase& c : cases) {
    Clock clock;
    clock.setFixedInterval(c.interval);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) steps += clock.BeginFrame(c.frameDuration);
    EXPECT_EQ(steps, c.expectedSteps) << c.interval << " s steps, " << c.frames << " frames of " << c.frameDuration;
    EXPECT_EQ(clock.deltaTime(), c.frameDuration);  // the clamp does not touch the frame's duration
  }
}

TEST(Clock, ABadIntervalKeepsTheLastGoodOne) {
  Clock clock;
  clock.setFixedInterval(0.1f);
  // Zero and negative lengths are ignored, since the number of steps owed could not be worked out
  // from them.
  clock.setFixedInterval(0);
  clock.setFixedInterval(-1);
  EXPECT_EQ(clock.fixedInterval(), 0.1f);
}

TEST_F(FrameTest, ARoutineTakesOneStepPerFrameStartingAtOnce) {
  GameObject& owner = engine.CreateObject("Owner");
  auto& hooks = owner.AddComponent<Hooks>();
  std::vector<float> steps;
  hooks.onUpdate = [&](Hooks& self) {
    // Starts the routine in the second frame alone; otherwise each Update would start one more.
    if (self.engine().clock().frameCount() != 2) return;
    self.engine().routines().Start(
        self.gameObject(),
        [&](float deltaTime) {
          steps.push_back(deltaTime);
          return steps.size() < 3;
        },
        self.engine().deltaTime());
  };
  RunFrames(2);
  // The step taken at the start counts as this frame's step; the routine pass later in the frame
  // must not add another.
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0], 1.0f / 60);
  RunFrames(1);
  EXPECT_EQ(steps.size(), 2u);
  RunFrames(5);
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(FrameTest, DelayedCallsCountFromTheirRequestAndCanBeCancelled) {
  GameObject& owner = engine.CreateObject("Owner");
  Routines& routines = engine.routines();
  Log calls;
  // Two seconds are 120 frames, so this call is still waiting after 119 and runs in the next. The
  // half-second calls are due after 30.
  routines.After(owner, 2, "LoadFirstScene", [&] { calls.push_back("load"); });
  routines.After(owner, 0.5f, "Cancelled", [&] { calls.push_back("cancelled"); });
  routines.After(owner, 0.5f, "Kept", [&] { calls.push_back("kept"); });
  EXPECT_TRUE(routines.IsPending(owner, "Cancelled"));
  routines.Cancel(owner, "Cancelled");
  EXPECT_FALSE(routines.IsPending(owner, "Cancelled"));
  RunFrames(119);
  EXPECT_EQ(calls, Log{"kept"});
  RunFrames(1);
  EXPECT_EQ(calls, (Log{"kept", "load"}));
  EXPECT_FALSE(routines.IsPending(owner, "LoadFirstScene"));
}

TEST_F(FrameTest, TimedWorkOfARemovedObjectIsDropped) {
  GameObject& owner = engine.CreateObject("Owner");
  GameObject& doomed = engine.CreateObject("Doomed");
  const ObjectHandle doomedHandle = doomed.handle();
  int ran = 0;
  engine.routines().After(owner, 0.1f, "Call", [&] { ++ran; });
  engine.routines().Start(
      owner,
      [&](float) {
        ++ran;
        return true;
      },
      0);
  // A quarter of a second is 15 frames, well inside the 31 frames run below.
  engine.Destroy(doomed, 0.25f);
  RunFrames(1);
  // One frame has passed and the 0.1 s call needs six, so it is dropped while still waiting.
  engine.Destroy(owner);
  RunFrames(30);
  EXPECT_EQ(ran, 2);  // the first step and one routine step, no call
  EXPECT_FALSE(doomedHandle);
}

TEST(Notifications, SubscribersChangingDuringAPostAreHandledSafely) {
  Notifications notifications;
  Log heard;
  // Just the addresses are used, as the identity of each subscriber.
  int a = 0, b = 0, c = 0;
  notifications.Subscribe("DecreaseBombCount", &a, [&](const void*) {
    heard.push_back("a");
    notifications.Unsubscribe("DecreaseBombCount", &b);
    notifications.Subscribe("DecreaseBombCount", &c, [&](const void*) { heard.push_back("c"); });
  });
  notifications.Subscribe("DecreaseBombCount", &b, [&](const void*) { heard.push_back("b"); });
  notifications.Subscribe("Other", &b, [&](const void*) { heard.push_back("other"); });
  notifications.Post("DecreaseBombCount", nullptr);
  // During the first post, b is removed before its turn and c is added too late to hear it.
  EXPECT_EQ(heard, Log{"a"});
  heard.clear();
  notifications.Post("DecreaseBombCount", nullptr);
  EXPECT_EQ(heard, (Log{"a", "c"}));
  // The second post subscribed c again under the same name and identity, and that did not add a
  // second entry.
  EXPECT_EQ(notifications.subscriberCount("DecreaseBombCount"), 2u);
}

TEST_F(FrameTest, ARemovedComponentHearsNoMoreNotifications) {
  GameObject& cell = engine.CreateObject("Cell");
  auto& hooks = cell.AddComponent<Hooks>();
  int heard = 0;
  engine.notifications().Subscribe("DecreaseBombCount", &hooks, [&](const void*) { ++heard; });
  // No Unsubscribe and no frame in between: removing the object must end the subscription at once,
  // as the component's memory will not last.
  engine.Destroy(cell);
  engine.notifications().Post("DecreaseBombCount", nullptr);
  EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace gridfall
