// The count-up and fade-out of labels, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "platform/TextLabel.h"
#include "presentation/Utilities.h"

namespace gridfall {
namespace {

class LabelRoutine : public PresentationTest {
 protected:
  LabelRoutine()
      : owner(engine.CreateObject("Controller")), label(engine.CreateObject("Score").AddComponent<TextLabel>()) {}
  GameObject& owner;
  TextLabel& label;
};

TEST_F(LabelRoutine, CountUpShowsEachFramesValueRoundingHalvesToEvenAndEndsOnTheTarget) {
  struct Case {
    int from, to;
    std::vector<std::string> shown;  // after each frame, at 0.125 s per frame over 0.5 s
  };
  const Case cases[] = {
      {0, 10, {"0", "2", "5", "8", "10", "10"}},  // 2.5 rounds to 2, 7.5 to 8
      {10, 30, {"10", "15", "20", "25", "30", "30"}},
      {7, 3, {"7", "6", "5", "4", "3", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    RunInFrame([&] { Utilities::CoroutineIncreasePoint(owner, label, 0.5f, c.from, c.to); });
    std::vector<std::string> shown{label.text};
    while (shown.size() < c.shown.size()) {
      engine.RunFrame();
      shown.push_back(label.text);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
  }
}

TEST_F(LabelRoutine, CountUpStopsWhenItsOwnerIsGone) {
  RunInFrame([&] { Utilities::CoroutineIncreasePoint(owner, label, 0.5f, 0, 100); });
  engine.Destroy(owner);
  engine.RunFrame();
  EXPECT_EQ(label.text, "0");
}

TEST_F(LabelRoutine, FadeOutWaitsThenLowersAlphaForOneSecondAndStopsWithoutAFinalWrite) {
  label.color = {0.2f, 0.4f, 0.6f, 0.9f};
  RunInFrame([&] { Utilities::CoroutineFadeOutText(owner, label, 0.25f); });
  std::vector<float> alphas{label.color.a};
  for (int frame = 0; frame < 6; ++frame) {
    engine.RunFrame();
    alphas.push_back(label.color.a);
  }
  // The wait covers the first two frames; the fade starts at alpha 1 and is left at its last step.
  EXPECT_EQ(alphas, (std::vector<float>{0.9f, 0.9f, 1, 0.875f, 0.75f, 0.625f, 0.5f}));
  for (int frame = 0; frame < 6; ++frame) engine.RunFrame();
  EXPECT_FLOAT_EQ(label.color.a, 0.125f);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
  EXPECT_FLOAT_EQ(label.color.r, 0.2f);
  EXPECT_FLOAT_EQ(label.color.b, 0.6f);
}

}  // namespace
}  // namespace gridfall
