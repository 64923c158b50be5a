// The camera's view and conversions, the pick ray, the draw list and interface presses.
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/TouchArea.h"
#include "tests/platform/EngineFixture.h"

namespace gridfall {
namespace {

class CameraTest : public EngineTest {
 protected:
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();

  void SetUp() override { cameraObject.setLocalPosition({0, 0, -10}); }

  GameObject& Area(const std::string& name, Vec3 position, Vec2 size) {
    GameObject& object = engine.CreateObject(name);
    object.setLocalPosition(position);
    object.AddComponent<TouchArea>().size = size;
    return object;
  }
  // The screen pixel over a scene point.
  Vec2 Screen(float x, float y) const {
    const Vec3 p = camera.WorldToScreenPoint({x, y, 0});
    return {p.x, p.y};
  }
};

TEST_F(CameraTest, TheViewAndTheConversionsFollowTheScreenAndTheCamera) {
  EXPECT_EQ(engine.mainCamera(), &camera);
  EXPECT_EQ(camera.viewSize(), (Vec2{5.625f, 10}));
  cameraObject.setLocalPosition({1, 2, -10});
  const Vec3 bottomLeft = camera.ScreenToWorldPoint({0, 0, 0});
  EXPECT_NEAR(bottomLeft.x, 1 - 2.8125f, 1e-5f);
  EXPECT_NEAR(bottomLeft.y, -3, 1e-5f);
  EXPECT_EQ(bottomLeft.z, 0);
  const Vec3 screen = camera.WorldToScreenPoint({1, 7, 0});
  EXPECT_NEAR(screen.x, 540, 1e-3f);
  EXPECT_NEAR(screen.y, 1920, 1e-3f);
  backend.setScreenSize({1920, 1080});
  EXPECT_NEAR(camera.viewSize().x, 10 * 1920.0f / 1080, 1e-4f);
}

TEST_F(CameraTest, ThePickRayFindsTheNearestAreaAndOnATieTheLaterOne) {
  GameObject& board = Area("Board", {0, 0, 0}, {6, 6});
  GameObject& piece = Area("Piece", {0, 0, -1}, {1, 1});
  GameObject& same = Area("SameDepth", {2, 0, 0}, {1, 1});
  EXPECT_EQ(camera.Pick(Screen(0, 0)).object, piece.handle());
  EXPECT_EQ(camera.Pick(Screen(2, 0)).object, same.handle());
  const PickResult onBoard = camera.Pick(Screen(-2, 2));
  EXPECT_EQ(onBoard.object, board.handle());
  EXPECT_NEAR(onBoard.point.x, -2, 1e-4f);
  EXPECT_FALSE(camera.Pick(Screen(4, 0)));
  piece.SetActive(false);
  EXPECT_EQ(camera.Pick(Screen(0, 0)).object, board.handle());
  board.GetComponent<TouchArea>()->enabled = false;
  EXPECT_EQ(camera.Pick(Screen(0, 0)).object, ObjectHandle());
}

TEST_F(CameraTest, ThePickRayTestsTheBoxInTheObjectsOwnUnits) {
  GameObject& tray = engine.CreateObject("Tray");
  tray.setLocalScale({0.5f, 0.5f, 1});
  GameObject& piece = engine.CreateObject("Piece", &tray);
  piece.setLocalPosition({4, 0, 0});
  piece.AddComponent<TouchArea>().size = {2, 2};  // 1 × 1 in the scene, centred on (2, 0)
  EXPECT_TRUE(camera.Pick(Screen(2.45f, 0.45f)));
  EXPECT_FALSE(camera.Pick(Screen(2.55f, 0)));
  EXPECT_FALSE(camera.Pick(Screen(4, 0)));
  piece.setLocalEulerAngles({0, 90, 0});  // edge-on: nothing to touch
  EXPECT_FALSE(camera.Pick(Screen(2, 0)));
}

TEST_F(CameraTest, TheDrawListSortsByLayerThenOrderThenTreeOrder) {
  const SpritePtr sprite = Sprite::Create("cell", 100, 100, 100);
  auto add = [&](const std::string& name, const std::string& layer, int order, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingLayer = layer;
    renderer.sortingOrder = order;
    renderer.color.r = static_cast<float>(name[0]);  // the name's letter, to read the order back
    return &object;
  };
  engine.Configure({"", {"Background", "Default", "Middle", "Front", "Effects", "UI", "Overlay"}});
  GameObject* a = add("a", "Front", 0);
  add("b", "Middle", 3, a);
  add("c", "Middle", 3);
  add("d", "NoSuchLayer", 0);
  add("e", "Middle", 1);
  add("f", "UI", -5)->SetActive(false);
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.setLocalScale({0.01f, 0.01f, 0.01f});
  GameObject& title = engine.CreateObject("Title", &canvas);
  title.AddComponent<Rectangle>().setSize(900, 200);
  auto& label = title.AddComponent<TextLabel>();
  label.text = "Gridfall";
  label.fontSize = 170;
  camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1};

  const DrawList list = engine.CollectDrawList();
  std::string order;
  for (const DrawItem& item : list.items)
    if (item.type == DrawItem::Type::Quad) order.push_back(static_cast<char>(item.color.r));
  EXPECT_EQ(order, "debca");
  ASSERT_EQ(list.items.back().type, DrawItem::Type::Text);
  EXPECT_NEAR(list.items.back().fontSize, 1.7f, 1e-5f);
  EXPECT_NEAR(list.items.back().corners[2].x, 4.5f, 1e-5f);
  EXPECT_EQ(list.background, camera.backgroundColor);
  EXPECT_EQ(list.viewSize, (Vec2{5.625f, 10}));
}

TEST_F(CameraTest, AButtonClicksWhenAPressStartsAndEndsOnItUnlessAnImageCoversIt) {
  GameObject& pauseButton = engine.CreateObject("ButtonPause");
  pauseButton.AddComponent<Rectangle>().setSize(2, 2);
  pauseButton.AddComponent<Image>();
  int clicks = 0;
  pauseButton.AddComponent<Button>().AddClickHandler([&] { ++clicks; });
  auto tap = [&](Vec2 down, Vec2 up) {
    backend.QueueTouch({0, TouchPhase::Began, down});
    backend.QueueTouch({0, TouchPhase::Ended, up});
    RunFrames(3);
  };
  tap(Screen(0, 0), Screen(0.5f, 0.5f));
  EXPECT_EQ(clicks, 1);
  tap(Screen(0, 0), Screen(3, 0));  // released outside
  tap(Screen(3, 0), Screen(0, 0));  // pressed outside
  EXPECT_EQ(clicks, 1);

  GameObject& overlay = engine.CreateObject("CanvasPause");
  overlay.AddComponent<Rectangle>().setSize(10, 10);
  overlay.AddComponent<Image>().sortingOrder = 1;
  RunFrames(1);
  tap(Screen(0, 0), Screen(0, 0));
  EXPECT_EQ(clicks, 1);
  overlay.SetActive(false);
  tap(Screen(0, 0), Screen(0, 0));
  EXPECT_EQ(clicks, 2);
}

TEST_F(CameraTest, AButtonIsHeldUntilItsLastFingerLiftsLeavesOrIsCancelled) {
  std::vector<std::string> events;
  auto makeButton = [&](const std::string& name, float x) -> Button& {
    GameObject& object = engine.CreateObject(name);
    object.setLocalPosition({x, 0, 0});
    object.AddComponent<Rectangle>().setSize(1, 1);
    Button& button = object.AddComponent<Button>();
    button.AddPressHandler([&events, name] { events.push_back(name + " down"); });
    button.AddReleaseHandler([&events, name] { events.push_back(name + " up"); });
    button.AddClickHandler([&events, name] { events.push_back(name + " click"); });
    return button;
  };
  Button& left = makeButton("Left", -1);
  Button& right = makeButton("Right", 1);
  auto touch = [&](int finger, TouchPhase phase, float x) {
    backend.QueueTouch({finger, phase, Screen(x, 0)});
    RunFrames(1);
  };

  touch(1, TouchPhase::Began, -1);  // two buttons held by two fingers at once
  touch(2, TouchPhase::Began, 1);
  EXPECT_TRUE(left.isHeld() && right.isHeld());
  touch(3, TouchPhase::Began, -1);  // a second finger on the same button changes nothing
  touch(1, TouchPhase::Ended, -1);
  EXPECT_TRUE(left.isHeld());
  touch(3, TouchPhase::Cancelled, -1);
  touch(2, TouchPhase::Moved, 3);  // sliding off releases, and lifting there does not click
  touch(2, TouchPhase::Ended, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"Left down", "Right down", "Left click", "Left up", "Right up"}));
  EXPECT_FALSE(left.isHeld() || right.isHeld());
}

}  // namespace
}  // namespace gridfall
