// The small scene components: the background fit, the spinner, the self-removing sound and burst,
// the frame rate, the quit control, the keyboard menu, and the store address.
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ParticleEffect.h"
#include "platform/Rectangle.h"
#include "platform/SoundSource.h"
#include "presentation/BackgroundResize.h"
#include "presentation/ExitTextScript.h"
#include "presentation/MainCameraController.h"
#include "presentation/NotifyScript.h"
#include "presentation/ParticleSnowExplosion.h"
#include "presentation/PlayGameScript.h"
#include "presentation/PressedLook.h"
#include "presentation/Rotate.h"
#include "presentation/StoreLink.h"

namespace gridfall {
namespace {

// Drives small scene components one at a time in a headless engine, where each frame lasts a
// sixtieth of a second, so a count of frames stands for a length of time. The engine tests build
// their objects by hand, run a frame where the component has to start first, then queue touches or
// keys or run more frames. Results are read back from the object, the backend or the engine. The
// fit calculation and the store address need no engine and are called directly.
class SceneComponentsTest : public PresentationTest {
 protected:
  // Replaces the fixture's default frame of an eighth of a second; the frame counts below hold
  // only at this rate.
  SceneComponentsTest() : PresentationTest(1.0f / 60) {}
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }
};

// The scale is the larger of the two ratios of view to rectangle, so the tighter side just fits
// and the other may overhang. For 5.625 by 20 the ratios are 1 and 0.5, which gives 1; for 1 by 1
// they are 5.625 and 10, which gives 10.
TEST(BackgroundFit, CoversTheViewKeepingItsProportions) {
  const Vec2 view{5.625f, 10};
  struct Case {
    Vec2 rectangle;
    float scale;
  };
  for (const Case& c : {Case{{11.25f, 10}, 1}, Case{{2.8125f, 5}, 2}, Case{{5.625f, 20}, 1}, Case{{1, 1}, 10}}) {
    EXPECT_FLOAT_EQ(BackgroundResize::CoverScale(view, c.rectangle), c.scale)
        << c.rectangle.x << " x " << c.rectangle.y;
  }
  EXPECT_EQ(BackgroundResize::CoverScale(view, {0, 4}), 0);  // an empty rectangle is left alone
}

TEST_F(SceneComponentsTest, TheBackgroundIsFittedToTheCameraViewAtItsStart) {
  // Half the view's height is 5, so on the fixture's 1080 by 1920 screen the view is 5.625 by 10,
  // twice the rectangle below on both sides.
  engine.CreateObject("Main Camera").AddComponent<Camera>().orthographicSize = 5;
  GameObject& background = engine.CreateObject("Background");
  background.AddComponent<Rectangle>().setSize(2.8125f, 5);
  background.AddComponent<BackgroundResize>();
  engine.RunFrame();
  EXPECT_FLOAT_EQ(background.localScale().x, 2);
  // The scale goes to the depth axis as well as to the two visible ones.
  EXPECT_FLOAT_EQ(background.localScale().z, 2);
}

TEST_F(SceneComponentsTest, TheSpinnerTurnsAHundredDegreesASecondAboutTheVerticalAxis) {
  GameObject& spinner = engine.CreateObject("Spinner");
  // Angles other than zero on all three axes show that the turn adds to the vertical one, 5 + 100
  // = 105, and leaves the other two as they were.
  spinner.setLocalEulerAngles({10, 5, -20});
  spinner.AddComponent<Rotate>();
  Frames(60);  // a second: the first frame starts it and turns it too
  EXPECT_NEAR(spinner.localEulerAngles().y, 105, 1e-2f);
  EXPECT_FLOAT_EQ(spinner.localEulerAngles().x, 10);
  EXPECT_FLOAT_EQ(spinner.localEulerAngles().z, -20);
}

TEST_F(SceneComponentsTest, TheNotificationSoundAndTheSnowBurstRemoveThemselves) {
  GameObject& notify = engine.CreateObject("Notify");
  auto& source = notify.AddComponent<SoundSource>();
  auto clip = std::make_shared<AudioClip>();
  clip->name = "ping";
  clip->samples.assign(4410, 0.0f);
  source.clip = clip;
  notify.AddComponent<NotifyScript>();
  GameObject& snow = engine.CreateObject("Snow");
  snow.AddComponent<ParticleEffect>().duration = 1.5f;
  snow.AddComponent<ParticleSnowExplosion>();
  // Handles are taken because references would dangle once the objects are gone; a handle then
  // tests false.
  const ObjectHandle notifyHandle = notify.handle(), snowHandle = snow.handle();
  engine.RunFrame();
  EXPECT_EQ(backend.recordedAudio().played().at(0).clipName, "ping");
  // With the first frame this makes 90, exactly the burst's 1.5 seconds, and it is still there;
  // two frames later it must be gone. The sound's object outlives those 92 frames but not the 122
  // reached at the end, so its life ends between about 1.53 and 2.03 seconds.
  Frames(89);
  EXPECT_TRUE(snowHandle);
  Frames(2);
  EXPECT_FALSE(snowHandle);
  EXPECT_TRUE(notifyHandle);
  Frames(30);
  EXPECT_FALSE(notifyHandle);
}

TEST_F(SceneComponentsTest, TheCameraControllerAsksForSixtyFramesASecond) {
  // A different rate is set first, so the sixty can only come from the controller. No frame is
  // run: the request is made as the component is added.
  engine.SetTargetFrameRate(30);
  engine.CreateObject("Main Camera").AddComponent<MainCameraController>();
  EXPECT_EQ(engine.targetFrameRate(), 60);
}

TEST_F(SceneComponentsTest, AQuitControlQuitsWhenAPressThatBeganOnItIsReleasedAnywhere) {
  AddCamera().orthographicSize = 5;
  GameObject& exit = engine.CreateObject("Exit");
  // Ten units span 1920 pixels, so one unit is 192 and the control covers 444 to 636 across and
  // 864 to 1056 up. The touch at (540, 960) is inside it and the one at (100, 100) outside.
  exit.AddComponent<Rectangle>().setSize(1, 1);  // the middle of the screen
  exit.AddComponent<ExitTextScript>();
  engine.RunFrame();
  // A press that began elsewhere and ends on it does nothing.
  backend.QueueTouch({0, TouchPhase::Began, {100, 100}});
  backend.QueueTouch({0, TouchPhase::Ended, {540, 960}});
  Frames(2);
  EXPECT_FALSE(engine.quitRequested());
  // Only where the press began counts here, unlike the button in the next test, which also needs
  // the release inside.
  backend.QueueTouch({0, TouchPhase::Began, {540, 960}});
  backend.QueueTouch({0, TouchPhase::Ended, {100, 100}});
  Frames(2);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SceneComponentsTest, AButtonLooksPressedAtOnceAndActsOnlyOnTheReleaseInsideIt) {
  AddCamera().orthographicSize = 5;
  GameObject& object = engine.CreateObject("Button");
  object.AddComponent<Rectangle>().setSize(1, 1);
  object.AddComponent<Image>();
  int clicks = 0;
  object.AddComponent<Button>().AddClickHandler([&] { ++clicks; });
  object.AddComponent<PressedLook>();
  engine.RunFrame();
  // The first pass releases inside the button and the second outside. Both must restore the scale
  // to 1, but only the first may add a click.
  for (const Vec2 release : {Vec2{540, 960}, Vec2{100, 100}}) {
    const int before = clicks;
    backend.QueueTouch({0, TouchPhase::Began, {540, 960}});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(object.localScale().x, PressedLook::kPressedScale);
    // The press alone changes the look and must not act yet.
    EXPECT_EQ(clicks, before);
    backend.QueueTouch({0, TouchPhase::Ended, release});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(object.localScale().x, 1);
  }
  EXPECT_EQ(clicks, 1);  // the release outside it did nothing
}

TEST_F(SceneComponentsTest, TheKeyboardMenuStartsOnPlayAndUpSwitchesBetweenTheItems) {
  engine.scenes().Register("Start", [](Engine&) {});
  engine.scenes().Register("Next", [](Engine&) {});
  GameObject& play = engine.CreateObject("Play");
  play.AddComponent<Image>();
  GameObject& quit = engine.CreateObject("Quit");
  quit.AddComponent<Image>();
  auto& menu = engine.CreateObject("Menu").AddComponent<PlayGameScript>();
  // Four separate sprites let the pointer comparisons below tell the idle and chosen pictures
  // apart.
  menu.idlePlay = std::make_shared<Sprite>();
  menu.chosenPlay = std::make_shared<Sprite>();
  menu.idleExit = std::make_shared<Sprite>();
  menu.chosenExit = std::make_shared<Sprite>();
  menu.playObject = play.handle();
  menu.quitObject = quit.handle();
  engine.RunFrame();
  // A choice of 1 is play and 0 is quit.
  EXPECT_EQ(menu.choice, 1);
  EXPECT_EQ(play.GetComponent<Image>()->sprite, menu.chosenPlay);
  EXPECT_EQ(quit.GetComponent<Image>()->sprite, menu.idleExit);
  const auto press = [&](Key key) {
    engine.input().QueueKeyDown(key);
    engine.RunFrame();
    // The release is queued after the frame, so it is taken in with the next press. Without it the
    // second Up would find the key still held instead of newly pressed.
    engine.input().QueueKeyUp(key);
  };
  press(Key::Up);
  EXPECT_EQ(menu.choice, 0);
  EXPECT_EQ(play.GetComponent<Image>()->sprite, menu.idlePlay);
  EXPECT_EQ(quit.GetComponent<Image>()->sprite, menu.chosenExit);
  press(Key::Up);
  EXPECT_EQ(menu.choice, 1);
  // Down leaves play for quit, and Return then acts on that choice, which the quit request
  // confirms.
  press(Key::Down);
  press(Key::Return);
  EXPECT_TRUE(engine.quitRequested());
}

TEST(StoreAddress, ASchemeAndHostAreTakenAndAnythingElseIsRefused) {
  // The address is process-wide state and this test has no fixture to clear it, so it resets
  // before and after itself.
  ProcessState::ResetAll();
  EXPECT_EQ(StoreLink::PageAddress("com.gridfall.game"),
            "https://play.google.com/store/apps/details?id=com.gridfall.game");
  std::string problem;
  EXPECT_TRUE(StoreLink::SetWebAddress("http://127.0.0.1:8080/", problem)) << problem;
  // The closing slash of the given address is dropped, so the path doesn't begin with two. The id
  // is percent-encoded, which keeps its ampersand from starting another query parameter.
  EXPECT_EQ(StoreLink::PageAddress("a b&c"), "http://127.0.0.1:8080/store/apps/details?id=a%20b%26c");
  // Refused are a missing or different scheme, an empty host, a path or query after the host, a
  // host that starts with a hyphen or holds a space, and a port that isn't a number.
  for (const char* bad : {"", "play.google.com", "file:///etc/passwd", "https://", "https://host/path",
                          "https://host?q=1", "https://-x", "https://a b", "javascript://x", "https://host:99999x"}) {
    EXPECT_FALSE(StoreLink::SetWebAddress(bad, problem)) << bad;
  }
  EXPECT_EQ(StoreLink::webAddress(), "http://127.0.0.1:8080");  // the last good one stays
  ProcessState::ResetAll();
}

}  // namespace
}  // namespace gridfall
