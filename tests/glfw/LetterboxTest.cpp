// The game area inside windows of every shape, and window points read as game points.
#include "platform/backends/glfw/Letterbox.h"

#include <gtest/gtest.h>

namespace gridfall {
namespace {

struct FitCase {
  Vec2 framebuffer;
  Rect area;
};

TEST(Letterbox, KeepsThePortraitAspectCentredWithBars) {
  const FitCase cases[] = {
      {{540, 960}, {0, 0, 540, 960}},       // exactly the aspect: no bars
      {{1080, 1920}, {0, 0, 1080, 1920}},   // a high-density framebuffer of the same window
      {{1280, 1024}, {352, 0, 576, 1024}},  // wide: bars left and right
      {{540, 1200}, {0, 120, 540, 960}},    // tall: bars above and below
      {{541, 960}, {0, 0, 540, 960}},       // an odd pixel over goes to the right-hand bar
      {{0, 0}, {0, 0, 0, 0}},               // an iconified window
  };
  for (const FitCase& c : cases) {
    const Rect area = Letterbox::Fit(c.framebuffer).area();
    SCOPED_TRACE(testing::Message() << c.framebuffer.x << " x " << c.framebuffer.y);
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.width, c.area.width);
    EXPECT_EQ(area.height, c.area.height);
  }
}

TEST(Letterbox, WindowPointsBecomeGamePointsFromTheBottomLeft) {
  const Letterbox wide = Letterbox::Fit({1280, 1024});  // game area from x = 352 to 928
  EXPECT_EQ(wide.ToGame({352, 1024}), (Vec2{0, 0}));
  EXPECT_EQ(wide.ToGame({928, 0}), (Vec2{576, 1024}));
  EXPECT_EQ(wide.ToGame({400, 1000}), (Vec2{48, 24}));

  const Letterbox tall = Letterbox::Fit({540, 1200});  // game area from y = 120 to 1080 (from the top too)
  EXPECT_EQ(tall.ToGame({10, 1080}), (Vec2{10, 0}));
  EXPECT_EQ(tall.ToGame({10, 120}), (Vec2{10, 960}));
}

TEST(Letterbox, BarsAreOutsideAndClampToTheNearestEdge) {
  const Letterbox wide = Letterbox::Fit({1280, 1024});
  EXPECT_FALSE(wide.Contains({351, 500}));
  EXPECT_FALSE(wide.Contains({929, 500}));
  EXPECT_TRUE(wide.Contains({352, 500}));
  EXPECT_TRUE(wide.Contains({928, 0}));
  EXPECT_EQ(wide.ToGameClamped({100, 524}), (Vec2{0, 500}));
  EXPECT_EQ(wide.ToGameClamped({1200, -50}), (Vec2{576, 1024}));
}

}  // namespace
}  // namespace gridfall
