// Text layout: alignment in the label's box, line height, gradient colours, turned boxes, odd text.
#include "platform/backends/glfw/TextRenderer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace gridfall {
namespace {

const TextRenderer& Font() {
  static const TextRenderer font;  // baking the atlas takes a moment: once for the whole suite
  return font;
}

DrawItem Label(std::string text, Rect box, float fontSize, TextAlignment alignment = TextAlignment::Center) {
  DrawItem item;
  item.type = DrawItem::Type::Text;
  item.text = std::move(text);
  item.corners[0] = {box.x, box.y};
  item.corners[1] = {box.x + box.width, box.y};
  item.corners[2] = {box.x + box.width, box.y + box.height};
  item.corners[3] = {box.x, box.y + box.height};
  item.fontSize = fontSize;
  item.alignment = alignment;
  return item;
}

struct Extent {
  float left, right, bottom, top;
};

Extent Bounds(const std::vector<QuadVertex>& vertices) {
  Extent e{1e9f, -1e9f, 1e9f, -1e9f};
  for (const QuadVertex& v : vertices) {
    e.left = std::min(e.left, v.x);
    e.right = std::max(e.right, v.x);
    e.bottom = std::min(e.bottom, v.y);
    e.top = std::max(e.top, v.y);
  }
  return e;
}

std::vector<QuadVertex> Glyphs(const DrawItem& item) {
  std::vector<QuadVertex> vertices;
  Font().AppendGlyphs(item, vertices);
  return vertices;
}

class TextRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Font().loaded()) GTEST_SKIP() << Font().problem();
  }
};

TEST_F(TextRendererTest, LinesSitLeftCentredOrRightInTheBox) {
  const Rect box{-5, -1, 10, 2};
  const float width = Font().LineWidth("SCORE", 1);
  ASSERT_GT(width, 1.5f);
  struct Case {
    TextAlignment alignment;
    float expectedLeft;  // where the line's advance starts
  };
  for (const Case& c : {Case{TextAlignment::Left, -5}, Case{TextAlignment::Center, -width / 2},
                        Case{TextAlignment::Right, 5 - width}}) {
    const Extent e = Bounds(Glyphs(Label("SCORE", box, 1, c.alignment)));
    SCOPED_TRACE(static_cast<int>(c.alignment));
    // Glyphs start a little after the pen (their side bearing) and end a little before the advance.
    EXPECT_GE(e.left, c.expectedLeft);
    EXPECT_LT(e.left, c.expectedLeft + 0.15f);
    EXPECT_LE(e.right, c.expectedLeft + width);
    EXPECT_GT(e.right, c.expectedLeft + width - 0.15f);
  }
}

TEST_F(TextRendererTest, TheBlockIsCentredVerticallyAndLinesAreOneFontSizeApart) {
  const Rect box{0, 0, 10, 4};
  const Extent one = Bounds(Glyphs(Label("H", box, 1)));
  // A capital stands on the baseline and is about two thirds of a line high (the line also holds
  // the descenders).
  EXPECT_NEAR(one.top - one.bottom, 0.63f, 0.05f);
  EXPECT_GT(one.bottom, 1.5f);
  EXPECT_LT(one.top, 2.5f);

  const std::vector<QuadVertex> two = Glyphs(Label("H\nH", box, 1));
  ASSERT_EQ(two.size(), 8u);
  EXPECT_NEAR(two[0].y - two[4].y, 1.0f, 1e-4f);
  // The two-line block is centred: its lines straddle the middle of the box by half a line each.
  EXPECT_NEAR(two[0].y - one.bottom, 0.5f, 1e-4f);
  EXPECT_NEAR(one.bottom - two[4].y, 0.5f, 1e-4f);
}

TEST_F(TextRendererTest, SizeScalesTheLayout) {
  EXPECT_NEAR(Font().LineWidth("+120", 2), 2 * Font().LineWidth("+120", 1), 1e-4f);
  const Extent small = Bounds(Glyphs(Label("W", {0, 0, 4, 4}, 1)));
  const Extent large = Bounds(Glyphs(Label("W", {0, 0, 4, 4}, 2)));
  EXPECT_NEAR(large.top - large.bottom, 2 * (small.top - small.bottom), 1e-3f);
}

TEST_F(TextRendererTest, ALineWiderThanItsBoxShrinksToFitAndStaysCentred) {
  const float width = Font().LineWidth("BOMB EXPLODED", 1);
  const Rect box{-2, -1, 4, 2};
  ASSERT_GT(width, box.width);
  for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    const Extent e = Bounds(Glyphs(Label("BOMB EXPLODED", box, 1, alignment)));
    EXPECT_GE(e.left, box.x);
    EXPECT_LE(e.right, box.x + box.width);
    EXPECT_GT(e.right - e.left, box.width * 0.9f);  // shrunk just enough, not more
    EXPECT_NEAR((e.bottom + e.top) / 2, 0, 0.2f);
  }
}

TEST_F(TextRendererTest, AGradientRunsFromTheTopColourDownToTheBottomColour) {
  DrawItem item = Label("Ag", {0, 0, 6, 2}, 1);
  item.color = {1, 0, 0, 1};
  item.bottomColor = {0, 0, 1, 0.5f};
  std::vector<QuadVertex> plain = Glyphs(item);
  for (const QuadVertex& v : plain) EXPECT_EQ((Color{v.r, v.g, v.b, v.a}), item.color);

  item.gradient = true;
  const std::vector<QuadVertex> shaded = Glyphs(item);
  const Extent e = Bounds(shaded);
  bool sawTop = false, sawBottom = false;
  for (const QuadVertex& v : shaded) {
    const float t = (v.y - e.bottom) / (e.top - e.bottom);
    EXPECT_NEAR(v.r, t, 1e-4f);
    EXPECT_NEAR(v.b, 1 - t, 1e-4f);
    EXPECT_NEAR(v.a, 0.5f + 0.5f * t, 1e-4f);
    sawTop |= v.y == e.top && v.r == 1;
    sawBottom |= v.y == e.bottom && v.b == 1;
  }
  EXPECT_TRUE(sawTop && sawBottom);
}

TEST_F(TextRendererTest, ATurnedBoxTurnsItsText) {
  const DrawItem upright = Label("GO", {-2, -1, 4, 2}, 1, TextAlignment::Left);
  DrawItem turned = upright;  // the same box a quarter turn anticlockwise about the origin
  for (Vec2& corner : turned.corners) corner = {-corner.y, corner.x};
  const std::vector<QuadVertex> a = Glyphs(upright), b = Glyphs(turned);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(b[i].x, -a[i].y, 1e-4f);
    EXPECT_NEAR(b[i].y, a[i].x, 1e-4f);
    EXPECT_EQ(b[i].u, a[i].u);
  }
}

TEST_F(TextRendererTest, SpacesDrawNothingAndUnknownCharactersDrawOneBoxEach) {
  EXPECT_EQ(Glyphs(Label("A A", {0, 0, 6, 2}, 1)).size(), 8u);
  EXPECT_EQ(Glyphs(Label("\xC3\xA9\xE2\x82\xAC", {0, 0, 6, 2}, 1)).size(), 8u);  // "é€": two boxes
  EXPECT_GT(Font().LineWidth("\xE2\x82\xAC", 1), 0.3f);
  EXPECT_TRUE(Glyphs(Label("", {0, 0, 6, 2}, 1)).empty());
  EXPECT_TRUE(Glyphs(Label("A", {0, 0, 6, 2}, 0)).empty());
}

TEST(TextRenderer, AMissingOrBrokenFontDrawsNoTextAndSaysWhy) {
  // The host's font comes from $GRIDFALL_FONT; a directory or a FIFO there must neither load nor hang.
  const std::string fifo = testing::TempDir() + "gridfall-font-fifo-" + std::to_string(::getpid());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/nonexistent/font.ttf"), testing::TempDir(), fifo}) {
    setenv("GRIDFALL_FONT", path.c_str(), 1);
    const TextRenderer missing;
    EXPECT_FALSE(missing.loaded()) << path;
    EXPECT_NE(missing.problem().find(path), std::string::npos) << missing.problem();
  }
  unsetenv("GRIDFALL_FONT");
  ::unlink(fifo.c_str());

  const std::string notAFont = "this is not a TrueType font";
  const TextRenderer broken(std::vector<std::uint8_t>(notAFont.begin(), notAFont.end()));
  EXPECT_FALSE(broken.loaded());
  EXPECT_FALSE(broken.problem().empty());
  std::vector<QuadVertex> vertices;
  broken.AppendGlyphs(Label("SCORE", {0, 0, 6, 2}, 1), vertices);
  EXPECT_TRUE(vertices.empty());
  EXPECT_EQ(broken.LineWidth("SCORE", 1), 0);
}

TEST(DecodeUtf8, ReadsCodePointsAndReplacesBrokenBytes) {
  struct Case {
    const char* text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"A+1", U"A+1"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC!", U"\u20AC!"},
      {"\xF0\x9F\x99\x82", U"\U0001F642"},
      {"\xFF"
       "A",
       U"\uFFFDA"},             // a byte that cannot start a character
      {"A\xC3", U"A\uFFFD"},    // cut short at the end
      {"\xE2(A", U"\uFFFD(A"},  // a lead byte without its continuation
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace gridfall
