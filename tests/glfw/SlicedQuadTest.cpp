// Sliced quads: the corners keep their drawn size at any quad size, cut from the sprite's border.
#include "platform/backends/glfw/SlicedQuad.h"

#include <gtest/gtest.h>

namespace gridfall {
namespace {

DrawItem Quad(float width, float height, const Sprite* sprite, float sliceBorder) {
  DrawItem item;
  item.corners[0] = {0, 0};
  item.corners[1] = {width, 0};
  item.corners[2] = {width, height};
  item.corners[3] = {0, height};
  item.sprite = sprite;
  item.sliceBorder = sliceBorder;
  return item;
}

TEST(SlicedQuad, CornersKeepTheirSizeWhileEdgesAndMiddleStretch) {
  Sprite panel;
  panel.width = panel.height = 128;
  panel.sliceBorder = 32;  // a quarter of the texture on each side
  struct Case {
    float width, height, border;  // the corner drawn `border` wide: clamped to half the short side
  };
  for (const Case& c : {Case{10, 3, 1}, Case{3, 10, 1}, Case{1, 1, 0.5f}, Case{0.8f, 4, 0.4f}}) {
    SCOPED_TRACE(c.width);
    std::vector<QuadVertex> vertices;
    SlicedQuad::Append(Quad(c.width, c.height, &panel, 1), vertices);
    ASSERT_EQ(vertices.size(), 36u);
    // The bottom-left piece: the border's size on screen and in the texture (a quarter, or less in proportion).
    const float share = c.border / 1;
    EXPECT_FLOAT_EQ(vertices[2].x, c.border);
    EXPECT_FLOAT_EQ(vertices[2].y, c.border);
    EXPECT_FLOAT_EQ(vertices[2].u, 0.25f * share);
    EXPECT_FLOAT_EQ(vertices[2].v, 1 - 0.25f * share);
    // The top-right piece ends at the quad's corner and the texture's.
    EXPECT_FLOAT_EQ(vertices[34].x, c.width);
    EXPECT_FLOAT_EQ(vertices[34].y, c.height);
    EXPECT_FLOAT_EQ(vertices[34].u, 1);
    EXPECT_FLOAT_EQ(vertices[34].v, 0);
    EXPECT_FLOAT_EQ(vertices[32].x, c.width - c.border);
  }
}

TEST(SlicedQuad, WithoutABorderTheWholeSpriteStretches) {
  Sprite plain;
  plain.width = plain.height = 8;
  for (const DrawItem& item : {Quad(4, 2, &plain, 1), Quad(4, 2, nullptr, 1)}) {
    std::vector<QuadVertex> vertices;
    SlicedQuad::Append(item, vertices);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_FLOAT_EQ(vertices[2].x, 4);
    EXPECT_FLOAT_EQ(vertices[2].u, 1);
    EXPECT_FLOAT_EQ(vertices[0].v, 1);
  }
}

}  // namespace
}  // namespace gridfall
