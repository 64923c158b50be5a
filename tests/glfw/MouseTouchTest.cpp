// The mouse as finger 0: which presses count, how motion is merged, where a drag ends.
#include "platform/backends/glfw/MouseTouch.h"

#include <gtest/gtest.h>

namespace gridfall {
namespace {

// A 1280 × 1024 window: the game area runs from x = 352 to 928 over the full height.
const Letterbox kWide = Letterbox::Fit({1280, 1024});

void ExpectEvent(const TouchEvent& event, TouchPhase phase, Vec2 position) {
  EXPECT_EQ(event.fingerId, 0);
  EXPECT_EQ(event.phase, phase);
  EXPECT_EQ(event.position, position);
}

TEST(MouseTouch, AClickInOnePollGivesABeganAndAnEnded) {
  MouseTouch mouse;
  mouse.Press({400, 1000}, kWide);
  mouse.Release({400, 1000}, kWide);
  const auto events = mouse.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  ExpectEvent(events[0], TouchPhase::Began, {48, 24});
  ExpectEvent(events[1], TouchPhase::Ended, {48, 24});
  EXPECT_TRUE(mouse.TakeEvents().empty());
}

TEST(MouseTouch, MotionBetweenPollsMergesIntoOneMoveToTheLatestPoint) {
  MouseTouch mouse;
  mouse.Press({400, 1000}, kWide);
  mouse.Move({410, 990}, kWide);
  mouse.Move({420, 980}, kWide);
  auto events = mouse.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  ExpectEvent(events[1], TouchPhase::Moved, {68, 44});

  mouse.Move({420, 980}, kWide);  // the same point again is no motion
  EXPECT_TRUE(mouse.TakeEvents().empty());
  mouse.Move({430, 970}, kWide);
  events = mouse.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  ExpectEvent(events[0], TouchPhase::Moved, {78, 54});
}

TEST(MouseTouch, PressesOnTheBarsAreIgnoredAndADragOutIsHeldAtTheEdge) {
  MouseTouch mouse;
  mouse.Press({100, 500}, kWide);
  mouse.Move({400, 500}, kWide);
  mouse.Release({400, 500}, kWide);
  EXPECT_TRUE(mouse.TakeEvents().empty());

  mouse.Press({400, 500}, kWide);
  mouse.Move({1200, 500}, kWide);
  mouse.Release({1250, -20}, kWide);
  const auto events = mouse.TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  ExpectEvent(events[1], TouchPhase::Moved, {576, 524});
  ExpectEvent(events[2], TouchPhase::Ended, {576, 1024});
}

TEST(MouseTouch, LosingTheWindowCancelsADragWhereItWas) {
  MouseTouch mouse;
  mouse.Cancel();
  EXPECT_TRUE(mouse.TakeEvents().empty());
  mouse.Press({400, 1000}, kWide);
  mouse.Move({420, 980}, kWide);
  mouse.Cancel();
  mouse.Release({500, 500}, kWide);  // the button comes up after the touch has gone
  const auto events = mouse.TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  ExpectEvent(events[2], TouchPhase::Cancelled, {68, 44});
  EXPECT_FALSE(mouse.pressed());
}

}  // namespace
}  // namespace gridfall
