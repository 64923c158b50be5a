// The grid screen as laid out: every label and button on screen and clear of the others, the hat
// award inside the view as it pops in, the game-over title inside its card, and inks that read on
// their panels by day and by night.
#include <cmath>

#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/ThemeModeController.h"
#include "presentation/Utilities.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

namespace {

// Edges of an upright rectangle in world units, with y growing upwards. BoxOf measures an object
// and ScreenBox the camera's view in the same units, so the tests can compare them directly.
struct Box {
  float left, bottom, right, top;
  // The slack widens `outer` on each side, so rounding does not fail a box that lies exactly on an
  // edge.
  bool Inside(const Box& outer, float slack = 1e-4f) const {
    return left >= outer.left - slack && right <= outer.right + slack && bottom >= outer.bottom - slack &&
           top <= outer.top + slack;
  }
  // The comparisons are strict, so boxes that only share an edge do not overlap: spans 0 to 1 and
  // 1 to 2 fail on 1 < 1.
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
};

// Takes the smallest upright box around the object's corners, so a turned rectangle gets its
// enclosing box. An object without a rectangle must have a SpriteRenderer.
Box BoxOf(const GameObject& object) {
  // Starts inside out, so the first corner replaces all four edges.
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  Vec2 corners[4];
  if (const Rectangle* rectangle = object.rectangle()) {
    rectangle->WorldCorners(corners);
  } else {  // a sprite, drawn about its object
    const Vec2 size = object.GetComponent<SpriteRenderer>()->drawnSize();
    const Vec3 at = object.position();
    corners[0] = {at.x - size.x / 2, at.y - size.y / 2};
    corners[2] = {at.x + size.x / 2, at.y + size.y / 2};
    // Two opposite corners already fix a sprite's box; the other two repeat them so the loop below
    // can treat both kinds alike.
    corners[1] = corners[0];
    corners[3] = corners[2];
  }
  for (const Vec2& c : corners) {
    box = {std::fmin(box.left, c.x), std::fmin(box.bottom, c.y), std::fmax(box.right, c.x), std::fmax(box.top, c.y)};
  }
  return box;
}

Box ScreenBox() {
  const Bounds view = Utilities::OrthographicBounds();
  return {view.center.x - view.size.x / 2, view.center.y - view.size.y / 2, view.center.x + view.size.x / 2,
          view.center.y + view.size.y / 2};
}

// Relative luminance of an sRGB colour with channels from 0 to 1: each channel is made linear,
// then weighted. Black gives 0 and white 1; alpha plays no part.
double Luminance(Color c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
// Contrast ratio of two colours in either order, since the lighter one always goes on top: equal
// colours give 1, and black with white gives 1.05 / 0.05 = 21.
double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

}  // namespace

class LayoutTest : public GridTest {
 protected:
  // The reference lasts only as long as its scene, and StartGame builds a new engine, so look
  // objects up again after it.
  GameObject& Named(const std::string& name) {
    GameObject* object = engine->Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
};

TEST_F(LayoutTest, LabelsAndButtonsStayOnScreenAndClearOfEachOther) {
  for (const GameMode mode : {GameMode::Classic, GameMode::Bomb, GameMode::Hard}) {
    SCOPED_TRACE(static_cast<int>(mode));
    StartGame(mode);
    const char* names[] = {"TextPointsScored", "TextBestScore", "BestScoreStar", "TextNumMagicHat", "HatSprite",
                           "ButtonPause",      "ButtonSkin",    "TextMode",      "TextModeBest"};
    std::vector<std::pair<std::string, Box>> boxes;
    for (const char* name : names) boxes.emplace_back(name, BoxOf(Named(name)));
    const Box screen = ScreenBox();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(boxes[i].second.Inside(screen)) << boxes[i].first;
      // Starting at i + 1 compares each pair once and no box with itself: 36 pairs for the nine
      // names.
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i].second.Overlaps(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
    }
    // The top labels stay in the top panel, the band's in the band.
    const Box top = BoxOf(Named("PanelMainMenu")), band = BoxOf(Named("PanelBanner"));
    for (const char* name : {"TextPointsScored", "TextBestScore", "TextNumMagicHat"})
      EXPECT_TRUE(BoxOf(Named(name)).Inside(top)) << name;
    for (const char* name : {"TextMode", "TextModeBest"}) EXPECT_TRUE(BoxOf(Named(name)).Inside(band)) << name;
    EXPECT_EQ(Named("TextMode").GetComponent<TextLabel>()->text, mode == GameMode::Bomb   ? "BOMB"
                                                                 : mode == GameMode::Hard ? "HARD"
                                                                                          : "CLASSIC");
  }
}

TEST_F(LayoutTest, HatAwardStaysInsideTheViewWhileItPopsIn) {
  StartGame();
  game().RunAnimationAddMagicHat();
  const Box screen = ScreenBox();
  // Until it sets off towards the hat, 0.9 s later.
  for (int frame = 0; frame < 54; ++frame) {
    // Measuring before the frame runs takes in the very first state of the pop. At 60 frames a
    // second, 54 checks span the 0.9 seconds.
    EXPECT_TRUE(BoxOf(Named("PanelNumHatAdd")).Inside(screen)) << "frame " << frame;
    Frames(1);
  }
}

TEST_F(LayoutTest, GameOverTitleAndButtonStayInsideTheCard) {
  StartGame(GameMode::Bomb);
  game().GameOver(true);
  // Gives the card time to finish coming in, so its resting place is measured.
  Seconds(1);
  GameObject& card = *Named("CanvasGameOver").FindChild("Card");
  const Box inside = BoxOf(card);
  // With the card itself on screen, whatever lies inside it is on screen too.
  EXPECT_TRUE(inside.Inside(ScreenBox()));
  for (const char* name : {"Title", "ScoreCaption", "FinalPoints", "ButtonRestart"})
    EXPECT_TRUE(BoxOf(*card.FindChild(name)).Inside(inside)) << name;
  GameObject& button = *card.FindChild("ButtonRestart");
  EXPECT_TRUE(BoxOf(*button.FindChild("ButtonRestart Text")).Inside(BoxOf(button)));
}

TEST_F(LayoutTest, InksReadOnTheirPanelsByDayAndByNight) {
  StartGame();
  for (const bool day : {false, true}) {
    SCOPED_TRACE(day ? "day" : "night");
    record().isDayMode = day;
    // The flag is only data; a frame has to run before the panels and labels are read in the new
    // theme's colours.
    Frames(1);
    const Color top = Named("PanelMainMenu").GetComponent<Image>()->color;
    const Color band = Named("PanelBanner").GetComponent<Image>()->color;
    ASSERT_FLOAT_EQ(top.a, 1);  // opaque: what lies behind does not matter
    // 4.5 is the usual WCAG minimum for normal text. On a white panel the ink's luminance may be
    // at most 1.05 / 4.5 - 0.05, about 0.18; on a black one it must be at least 0.05 * 4.5 - 0.05
    // = 0.175.
    for (const char* name : {"TextNumMagicHat", "TextBestScore"})
      EXPECT_GE(Contrast(Named(name).GetComponent<TextLabel>()->color, top), 4.5) << name;
    for (const char* name : {"TextMode", "TextModeBest"})
      EXPECT_GE(Contrast(Named(name).GetComponent<TextLabel>()->color, band), 4.5) << name;
  }
}

}  // namespace gridfall
