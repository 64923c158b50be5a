// The animation facility: timing, replacement, duplicates, loops, completions and the eases.
#include <cmath>

#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "tests/platform/EngineFixture.h"

namespace gridfall {
namespace {

class AnimationsTest : public EngineTest {
 protected:
  GameObject& object = engine.CreateObject("Target");
  Animations& animations = engine.animations();
};

TEST_F(AnimationsTest, CompletesOnTheFrameItsTimeRunsOutAndLandsExactly) {
  int completions = 0;
  animations.Animate(object, Animation::MoveTo({3, -2, 0}).OnComplete("Done", object.handle(), [&] { ++completions; }));
  RunFrames(59);
  EXPECT_EQ(completions, 0);
  EXPECT_NE(object.position(), (Vec3{3, -2, 0}));
  RunFrames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(object.position(), (Vec3{3, -2, 0}));
  EXPECT_FALSE(animations.IsAnimating(object));
}

// The "+N" label: a rise, then a delayed fall that takes over where the rise stands.
TEST_F(AnimationsTest, AStartingAnimationEndsTheRunningOneOfTheSameKindWhereItStands) {
  std::vector<std::string> done;
  animations.Animate(object,
                     Animation::MoveBy({0, 1, 0}).OnComplete("Rise", object.handle(), [&] { done.push_back("rise"); }));
  animations.Animate(object, Animation::MoveBy({0, -1, 0})
                                 .Delay(0.3f)
                                 .Time(0.4f)
                                 .WithEase(Ease::OutBack)
                                 .OnComplete("HideTextPoint", object.handle(), [&] { done.push_back("fall"); }));
  RunFrames(18);  // 0.3 s: the fall starts, from 1 - 2^-3 of the rise
  const float riseAtTakeOver = object.position().y;
  EXPECT_NEAR(riseAtTakeOver, 0.875f, 1e-3f);
  RunFrames(60);
  EXPECT_EQ(done, std::vector<std::string>{"fall"});
  EXPECT_NEAR(object.position().y, riseAtTakeOver - 1, 1e-5f);
}

TEST_F(AnimationsTest, OnlyTheSameKindAndMannerIsReplaced) {
  std::vector<std::string> done;
  auto note = [&](const char* name) { return [&done, name] { done.push_back(name); }; };
  animations.Animate(object, Animation::ScaleTo({2, 2, 2}).OnComplete("Scale", object.handle(), note("scale")));
  animations.Animate(object, Animation::MoveTo({4, 0, 0}).OnComplete("To", object.handle(), note("to")));
  animations.Animate(object, Animation::MoveBy({0, 4, 0}).OnComplete("By", object.handle(), note("by")));
  animations.Animate(object,
                     Animation::MoveTo({0, 0, 0}).Delay(0.5f).OnComplete("Back", object.handle(), note("back")));
  RunFrames(90);
  EXPECT_EQ(done, (std::vector<std::string>{"scale", "by", "back"}));
  EXPECT_EQ(object.localScale(), (Vec3{2, 2, 2}));
}

TEST_F(AnimationsTest, ARequestLikeOneWaitingOrRunningIsDropped) {
  int completions = 0;
  auto request = [&] {
    return Animation::ScaleTo({0, 0, 0}).Delay(0.5f).OnComplete("Gone", object.handle(), [&] { ++completions; });
  };
  animations.Animate(object, request());
  animations.Animate(object, request());  // waiting
  EXPECT_EQ(animations.count(), 1u);
  RunFrames(40);
  animations.Animate(object, request());  // running
  EXPECT_EQ(animations.count(), 1u);
  animations.Animate(object, request().Time(2));  // not the same: kept
  EXPECT_EQ(animations.count(), 2u);
  RunFrames(200);
  EXPECT_EQ(completions, 1);  // the longer one took over when it started
}

TEST_F(AnimationsTest, LoopsRunForeverWithoutCompleting) {
  int completions = 0;
  float value = -1;
  animations.Animate(object, Animation::ScaleTo({2, 2, 2})
                                 .WithEase(Ease::Linear)
                                 .Loop(LoopType::PingPong)
                                 .OnComplete("Never", object.handle(), [&] { ++completions; }));
  GameObject& counter = engine.CreateObject("Counter");
  animations.Animate(
      counter, Animation::ValueTo(0, 10, [&](float v) { value = v; }).WithEase(Ease::Linear).Loop(LoopType::Loop));
  RunFrames(90);  // 1.5 s
  EXPECT_NEAR(object.localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(value, 5, 1e-3f);
  RunFrames(30);  // 2 s: the ping-pong is back at its start
  EXPECT_NEAR(object.localScale().x, 1, 1e-3f);
  RunFrames(15);  // the loop restarted from its start value
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  RunFrames(600);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(animations.count(), 2u);
}

TEST_F(AnimationsTest, StartValuesAreReadWhenTheDelayEnds) {
  animations.Animate(object, Animation::ScaleFrom({3, 3, 3}).Delay(0.5f).Time(0.5f));
  RunFrames(10);
  object.setLocalScale({2, 2, 2});  // moved during the delay
  RunFrames(60);
  EXPECT_EQ(object.localScale(), (Vec3{2, 2, 2}));  // back to where it stood when it started
}

TEST_F(AnimationsTest, StopAllEndsEverythingWhereItStandsWithoutCompletions) {
  int completions = 0;
  animations.Animate(object, Animation::MoveTo({10, 0, 0}).WithEase(Ease::Linear).OnComplete("A", object.handle(), [&] {
    ++completions;
  }));
  animations.Animate(
      object, Animation::ScaleTo({0, 0, 0}).Delay(0.2f).OnComplete("B", object.handle(), [&] { ++completions; }));
  RunFrames(30);
  animations.StopAll(object);
  const Vec3 stoppedAt = object.position();
  EXPECT_NEAR(stoppedAt.x, 5, 1e-3f);
  RunFrames(120);
  EXPECT_EQ(object.position(), stoppedAt);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(animations.count(), 0u);
}

TEST_F(AnimationsTest, CompletionsRunInRequestOrderAndSkipTargetsThatAreGone) {
  GameObject& other = engine.CreateObject("Other");
  const ObjectHandle otherHandle = other.handle();
  std::vector<std::string> done;
  animations.Animate(object, Animation::MoveTo({1, 0, 0}).Time(0.5f).OnComplete("First", object.handle(), [&] {
    done.push_back("first");
    if (GameObject* o = otherHandle.get()) engine.Destroy(*o);
    animations.Animate(object, Animation::MoveTo({2, 0, 0}).Time(0.5f).OnComplete("Again", object.handle(),
                                                                                  [&] { done.push_back("again"); }));
  }));
  animations.Animate(other, Animation::MoveTo({1, 0, 0}).Time(0.5f).OnComplete("Second", otherHandle,
                                                                               [&] { done.push_back("second"); }));
  RunFrames(30);
  EXPECT_EQ(done, std::vector<std::string>{"first"});
  RunFrames(30);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "again"}));
  EXPECT_EQ(object.position(), (Vec3{2, 0, 0}));
}

TEST_F(AnimationsTest, ARequestFromUpdateAdvancesInTheSameFrame) {
  struct Mover : Component {
    void Update() override {
      if (!requested) engine().animations().Animate(gameObject(), Animation::MoveTo({6, 0, 0}).WithEase(Ease::Linear));
      requested = true;
    }
    bool requested = false;
  };
  object.AddComponent<Mover>();
  RunFrames(1);
  EXPECT_NEAR(object.position().x, 6.0f / 60, 1e-4f);
}

TEST_F(AnimationsTest, EachKindDrivesItsOwnValue) {
  GameObject& sprite = engine.CreateObject("Sprite");
  auto& renderer = sprite.AddComponent<SpriteRenderer>();
  GameObject& panel = engine.CreateObject("Panel");
  auto& image = panel.AddComponent<Image>();
  auto& label = panel.AddComponent<TextLabel>();
  GameObject& wand = engine.CreateObject("Wand");
  GameObject& board = engine.CreateObject("Board");
  board.setPosition({1, 2, 0});

  animations.Animate(sprite, Animation::TintTo({1.5f, 0.75f, 0.3f, 1}).Time(0.5f));
  animations.Animate(panel, Animation::FadeTo(0).Time(0.2f));
  animations.Animate(wand, Animation::RotateTo({0, 0, 25}).Time(0.5f));
  animations.Animate(board, Animation::Shake({1, 1, 0}).Time(1.5f));
  float largestShake = 0;
  for (int frame = 0; frame < 89; ++frame) {
    RunFrames(1);
    largestShake = std::fmax(largestShake, std::fabs(board.position().x - 1));
    EXPECT_LE(std::fabs(board.position().x - 1), 1.0f);
    EXPECT_LE(std::fabs(board.position().y - 2), 1.0f);
  }
  EXPECT_GT(largestShake, 0.0f);
  RunFrames(1);
  EXPECT_EQ(renderer.color, (Color{1.5f, 0.75f, 0.3f, 1}));
  EXPECT_EQ(image.color.a, 0.0f);
  EXPECT_EQ(label.color.a, 0.0f);
  EXPECT_EQ(label.color.r, 1.0f);  // a fade keeps red, green and blue
  EXPECT_EQ(wand.localEulerAngles(), (Vec3{0, 0, 25}));
  EXPECT_EQ(board.position(), (Vec3{1, 2, 0}));  // the shake ends where it began
}

TEST_F(AnimationsTest, AnimationsOfARemovedObjectEndSilently) {
  int completions = 0;
  animations.Animate(object, Animation::MoveTo({1, 0, 0}).OnComplete("Done", ObjectHandle(), [&] { ++completions; }));
  RunFrames(5);
  engine.Destroy(object);
  RunFrames(120);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(animations.count(), 0u);
}

struct EaseCase {
  Ease ease;
  float at;
  float expected;
};

TEST(Ease, CurvesStartAtZeroEndAtOneAndPassTheirKnownPoints) {
  const Ease all[] = {Ease::Linear,     Ease::OutExpo, Ease::InOutBounce, Ease::OutBack, Ease::InOutBack,
                      Ease::OutElastic, Ease::InQuad,  Ease::OutQuad,     Ease::OutCubic};
  for (Ease ease : all) {
    EXPECT_NEAR(ApplyEase(ease, 0), 0, 1e-6f) << static_cast<int>(ease);
    EXPECT_NEAR(ApplyEase(ease, 1), 1, 1e-6f) << static_cast<int>(ease);
  }
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutBounce, 0.5f, 0.5f},   {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutElastic, 0.1f, 1.25f},
  };
  for (const EaseCase& c : cases) EXPECT_NEAR(ApplyEase(c.ease, c.at), c.expected, 1e-4f) << static_cast<int>(c.ease);
}

}  // namespace
}  // namespace gridfall
