// Touch-screen fingers: ids handed out and given back, doubled reports forgiven, motion merged.
#include "platform/backends/glfw/ScreenTouches.h"

#include <gtest/gtest.h>

namespace gridfall {
namespace {

// A phone held upright, 1080 × 1920: the game area is the whole screen.
const Letterbox kPhone = Letterbox::Fit({1080, 1920});

TEST(ScreenTouches, FingersTakeTheSmallestFreeIdWhateverTheHostNumbers) {
  ScreenTouches touches;
  touches.Begin(917, {100, 1900}, kPhone);
  touches.Begin(12, {200, 1800}, kPhone);
  touches.End(917, {100, 1900}, kPhone);
  touches.Begin(5, {300, 1700}, kPhone);  // takes finger 0 again
  const auto events = touches.TakeEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].fingerId, 0);
  EXPECT_EQ(events[0].position, (Vec2{100, 20}));  // origin at the bottom-left
  EXPECT_EQ(events[1].fingerId, 1);
  EXPECT_EQ(events[2].phase, TouchPhase::Ended);
  EXPECT_EQ(events[3].fingerId, 0);
  EXPECT_EQ(events[3].phase, TouchPhase::Began);
  EXPECT_EQ(touches.activeCount(), 2);
}

TEST(ScreenTouches, DoubledReportsAndUnknownTouchesChangeNothingTheyShouldNot) {
  ScreenTouches touches;
  touches.Begin(1, {100, 100}, kPhone);
  touches.Begin(1, {100, 100}, kPhone);  // the same start again: no second finger, no motion
  touches.End(2, {0, 0}, kPhone);        // never began
  touches.Move(3, {0, 0}, kPhone);
  touches.End(1, {100, 100}, kPhone);
  touches.End(1, {100, 100}, kPhone);
  const auto events = touches.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].phase, TouchPhase::Began);
  EXPECT_EQ(events[1].phase, TouchPhase::Ended);
  EXPECT_EQ(touches.activeCount(), 0);
}

TEST(ScreenTouches, MotionMergesPerFingerButNeverAcrossAnotherPhase) {
  ScreenTouches touches;
  touches.Begin(1, {100, 100}, kPhone);
  touches.Move(1, {110, 100}, kPhone);
  touches.Move(1, {120, 100}, kPhone);
  touches.Begin(2, {500, 500}, kPhone);
  touches.Move(1, {130, 100}, kPhone);  // merges into finger 0's last move, past finger 1's start
  touches.End(1, {130, 100}, kPhone);
  touches.Move(2, {510, 500}, kPhone);
  const auto events = touches.TakeEvents();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[1].phase, TouchPhase::Moved);
  EXPECT_EQ(events[1].position.x, 130);
  EXPECT_EQ(events[2].fingerId, 1);
  EXPECT_EQ(events[3].phase, TouchPhase::Ended);
  EXPECT_EQ(events[4].fingerId, 1);
}

TEST(ScreenTouches, BarsAreIgnoredAndADragThatLeavesIsHeldAtTheEdge) {
  const Letterbox wide = Letterbox::Fit({1280, 1024});  // game area from x = 352 to 928
  ScreenTouches touches;
  touches.Begin(1, {10, 500}, wide);
  touches.Begin(2, {400, 500}, wide);
  touches.Move(2, {5, 500}, wide);
  touches.CancelAll();
  const auto events = touches.TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].fingerId, 0);
  EXPECT_EQ(events[1].position.x, 0);
  EXPECT_EQ(events[2].phase, TouchPhase::Cancelled);
  EXPECT_EQ(events[2].position.x, 0);
}

}  // namespace
}  // namespace gridfall
