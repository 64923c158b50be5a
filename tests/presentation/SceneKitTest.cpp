// The builder kit's rules that the call sites rely on: a text button's font and box, its pressed
// look, and a label's one-line height.
#include <gtest/gtest.h>

#include <string>

#include "PresentationFixture.h"
#include "platform/Button.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/PressedLook.h"
#include "scenes/SceneKit.h"

namespace gridfall {
namespace {

class SceneKitTest : public PresentationTest {
 protected:
  GameObject& card = engine.CreateObject("Card");
};

TEST_F(SceneKitTest, ATextButtonSizesItsTextToItsFaceUnlessGivenAFontSize) {
  const struct {
    std::string text;
    SceneKit::ButtonLook look;
    float fontSize;
    Vec2 box;
    bool pressedLook;
  } cases[] = {
      // Half the face's height where the text fits, with 20 clear each side.
      {"Play", {.size = {400, 130}}, 65, {360, 65 * 1.3f}, true},
      // A long text shrinks to fit the width.
      {"Falling Blocks", {.size = {400, 120}}, 360 / (0.62f * 14), {360, 360 / (0.62f * 14) * 1.3f}, true},
      // A fixed size gets the whole face, and the look's orders.
      {"Close",
       {.size = {300, 90}, .fontSize = 50, .order = 21, .textOrder = 22, .pressedLook = false},
       50,
       {300, 90},
       false},
  };
  for (const auto& c : cases) {
    int clicks = 0;
    GameObject& button = SceneKit::TextButton(
        engine, card, "Button" + c.text, {0, 0}, SceneKit::kPrimary, c.text, [&clicks] { ++clicks; }, c.look);
    const TextLabel* label = button.FindChild("Button" + c.text + " Text")->GetComponent<TextLabel>();
    EXPECT_FLOAT_EQ(label->fontSize, c.fontSize) << c.text;
    EXPECT_FLOAT_EQ(label->gameObject().rectangle()->width(), c.box.x) << c.text;
    EXPECT_FLOAT_EQ(label->gameObject().rectangle()->height(), c.box.y) << c.text;
    EXPECT_EQ(label->sortingOrder, c.look.textOrder) << c.text;
    EXPECT_EQ(button.GetComponent<PressedLook>() != nullptr, c.pressedLook) << c.text;
    EXPECT_FLOAT_EQ(button.rectangle()->width(), c.look.size.x) << c.text;
    ASSERT_NE(button.GetComponent<Button>(), nullptr);
  }
}

TEST_F(SceneKitTest, ALabelIsOneLineHighUnlessGivenAHeight) {
  const TextLabel& line = SceneKit::Label(engine, card, "Line", {0, 10}, 40, "text");
  EXPECT_FLOAT_EQ(line.gameObject().rectangle()->height(), 52);
  EXPECT_FLOAT_EQ(line.gameObject().rectangle()->width(), 420);
  EXPECT_EQ(line.sortingLayer, SceneKit::kLayer);
  const TextLabel& box = SceneKit::Label(engine, card, "Box", {0, 0}, 40, "", {.width = 90, .height = 44});
  EXPECT_FLOAT_EQ(box.gameObject().rectangle()->height(), 44);
}

}  // namespace
}  // namespace gridfall
