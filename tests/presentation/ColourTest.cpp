// Colours from numbers and hex text, and the camera view box.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PresentationFixture.h"
#include "presentation/Utilities.h"

namespace gridfall {
namespace {

// Compares converted colours channel by channel, allowing only float rounding error, and checks
// the box the camera sees. Hex text may carry a prefix and gives alpha only with exactly eight
// digits; malformed text must throw rather than yield a colour. Numeric components are divided by
// 255 and may leave the range 0 to 1.
void ExpectColour(Color actual, Color expected) {
  EXPECT_FLOAT_EQ(actual.r, expected.r);
  EXPECT_FLOAT_EQ(actual.g, expected.g);
  EXPECT_FLOAT_EQ(actual.b, expected.b);
  EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(Colour, HexTextGivesItsBytesAndOnlyEightDigitsCarryAlpha) {
  struct Case {
    const char* text;
    Color expected;
  };
  // DA in hex is 218, as BB is 187, 3E is 62 and 80 is 128.
  const float grey = 218 / 255.0f;
  const Case cases[] = {
      {"#DADADA", {grey, grey, grey, 1}},
      {"0xDADADA", {grey, grey, grey, 1}},
      {"dadada", {grey, grey, grey, 1}},
      {"FFBB3EFF", {1, 187 / 255.0f, 62 / 255.0f, 1}},
      {"#FFBB3E80", {1, 187 / 255.0f, 62 / 255.0f, 128 / 255.0f}},
      {"0x#FFBB3E80", {1, 187 / 255.0f, 62 / 255.0f, 128 / 255.0f}},
      {"FFBB3E8", {1, 187 / 255.0f, 62 / 255.0f, 1}},     // seven digits: opaque
      {"FFBB3E80AA", {1, 187 / 255.0f, 62 / 255.0f, 1}},  // ten digits: opaque, the tail unread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectColour(Utilities::hexToColor(c.text), c.expected);
  }
}

TEST(Colour, MalformedHexTextIsAnInvalidArgument) {
  // Both the digit count and each digit matter: "#DADA" has too few, and "FFBB3EZZ" fails on its
  // alpha pair alone.
  for (const char* text : {"", "#DADA", "0x0x0x", "GGGGGG", "#12345Z", "FFBB3EZZ"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Utilities::hexToColor(text), std::invalid_argument);
  }
}

TEST(Colour, NumbersAreDividedBy255WithoutClamping) {
  ExpectColour(Utilities::getColorFromRGBA(255, 255, 255, 80), {1, 1, 1, 80 / 255.0f});
  ExpectColour(Utilities::getColorFromRGBA(510, 0, -255, 150), {2, 0, -1, 150 / 255.0f});
}

using CameraView = PresentationTest;

TEST_F(CameraView, IsCentredOnTheCameraWithTheScreensAspect) {
  Camera& camera = AddCamera();
  camera.orthographicSize = 5;
  camera.gameObject().setPosition({1, 2, -10});
  const Bounds view = Utilities::OrthographicBounds();
  EXPECT_EQ(view.center, (Vec3{1, 2, -10}));
  // The height is twice the orthographic size, 10, and the width is 10 * 9 / 16 = 5.625 for a 9:16
  // screen.
  EXPECT_FLOAT_EQ(view.size.x, 5.625f);
  EXPECT_FLOAT_EQ(view.size.y, 10);
  EXPECT_FLOAT_EQ(view.size.z, 0);
}

}  // namespace
}  // namespace gridfall
