// Scene objects: transforms and parenting, removal and handles, build scopes and scene loads.
#include <cmath>
#include <memory>

#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "tests/platform/EngineFixture.h"

namespace gridfall {
namespace {

using Log = std::vector<std::string>;

// Checks the life and placement of scene objects: world and local transforms, removal, the moment
// components wake, scene loads and handles. The transform tests compare positions worked out by
// hand, with this helper allowing for rounding. The others watch a log or a few fields to see what
// has happened at once and what waits until the frame ends. Handles are tested rather than plain
// pointers wherever an object may be gone, because a handle reads as none after removal, even if
// its slot is used again.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ObjectsTest : public EngineTest {};

TEST_F(ObjectsTest, AChildFollowsItsParentsPositionScaleAndTurn) {
  GameObject& board = engine.CreateObject("Board");
  board.setLocalPosition({1, 2, 0});
  board.setLocalScale({2, 2, 1});
  board.setLocalEulerAngles({0, 0, 90});
  GameObject& cell = engine.CreateObject("Cell", &board);
  cell.setLocalPosition({1, 0, 0});
  ExpectNear(cell.position(), {1, 4, 0});  // (1, 0) scaled by 2, turned a quarter counter-clockwise
  ExpectNear(cell.lossyScale(), {2, 2, 1});
  ExpectNear(cell.eulerAngles(), {0, 0, 90});
  // The offset from the board is (-2, 0); turned back a quarter it is (0, 2), and halved for the
  // scale it is (0, 1).
  cell.setPosition({-1, 2, 0});
  ExpectNear(cell.localPosition(), {0, 1, 0});
  ExpectNear(cell.worldToLocal().TransformPoint(cell.position()), {0, 0, 0});
}

TEST_F(ObjectsTest, ReparentingKeepsTheWorldPlacementOnlyWhenAsked) {
  GameObject& tray = engine.CreateObject("Tray");
  tray.setLocalPosition({0, -3, 0});
  tray.setLocalScale({0.5f, 0.5f, 0.5f});
  GameObject& board = engine.CreateObject("Board");
  board.setLocalPosition({0, 1, 0});
  GameObject& piece = engine.CreateObject("Piece", &tray);
  piece.setLocalPosition({2, 0, 0});
  piece.setLocalEulerAngles({0, 0, 30});

  // The world place is kept by default. It was (0 + 0.5 * 2, -3) = (1, -3), so below a board at
  // (0, 1) the local place becomes (1, -4).
  piece.SetParent(&board);
  ExpectNear(piece.position(), {1, -3, 0});
  ExpectNear(piece.lossyScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(piece.eulerAngles(), {0, 0, 30});
  ExpectNear(piece.localPosition(), {1, -4, 0});
  EXPECT_EQ(tray.childCount(), 0);
  EXPECT_EQ(board.GetChild(0), &piece);
  EXPECT_EQ(board.FindChild("Piece"), &piece);
  // An index past the end gives null, not an error.
  EXPECT_EQ(board.GetChild(1), nullptr);

  // With false the local values stay and the world place moves: 0.5 * (1, -4) + (0, -3) = (0.5,
  // -5).
  piece.SetParent(&tray, false);
  ExpectNear(piece.localPosition(), {1, -4, 0});
  ExpectNear(piece.position(), {0.5f, -5, 0});
  // Without a parent, local and world are the same, so keeping the world place means rewriting the
  // local one.
  piece.SetParent(nullptr);
  ExpectNear(piece.position(), {0.5f, -5, 0});
  EXPECT_EQ(piece.parent(), nullptr);
}

TEST_F(ObjectsTest, ATurnAboutTheVerticalAxisShowsASpriteEdgeOn) {
  GameObject& bomb = engine.CreateObject("Bomb");
  bomb.setLocalPosition({1, 0, 0});
  auto& renderer = bomb.AddComponent<SpriteRenderer>();
  renderer.sprite = Sprite::Create("bomb", 100, 100, 100);
  // Corners 0 and 1 are the two ends of the bottom edge, so their distance in x is the width as
  // seen from the front.
  auto width = [&] {
    const DrawList list = engine.CollectDrawList();
    return list.items.at(0).corners[1].x - list.items.at(0).corners[0].x;
  };
  EXPECT_NEAR(width(), 1, 1e-5f);
  bomb.setLocalEulerAngles({0, -90, 0});
  EXPECT_NEAR(width(), 0, 1e-5f);
  bomb.setLocalEulerAngles({0, 60, 0});
  // The width seen shrinks with the cosine of the turn: cos 60° is 0.5.
  EXPECT_NEAR(width(), 0.5f, 1e-5f);
  // This is corner 0, the left end of the edge: half of the 0.5 width to the left of x = 1, so
  // 0.75.
  const Vec2 center = engine.CollectDrawList().items.at(0).corners[0];
  EXPECT_NEAR(center.x, 0.75f, 1e-5f);
}

TEST_F(ObjectsTest, RemovalIsAtOnceForHandlesAndTheTreeButMemoryWaitsForTheFrameEnd) {
  GameObject& board = engine.CreateObject("Board");
  GameObject& cell = engine.CreateObject("Cell", &board);
  GameObject& bomb = engine.CreateObject("Bomb", &cell);
  GameObject& sibling = engine.CreateObject("Sibling", &board);
  cell.AddComponent<Recorder>(log, "cell");
  bomb.AddComponent<Recorder>(log, "bomb");
  log.clear();
  const ObjectHandle cellHandle = cell.handle();
  const Ref<Recorder> bombRef = bomb.GetRef<Recorder>();
  EXPECT_TRUE(bombRef);

  engine.Destroy(cell);
  // Children are told before their parent, so a parent can still be relied on in a child's
  // OnDestroy.
  EXPECT_EQ(log, (Log{"bomb:destroy", "cell:destroy"}));
  EXPECT_FALSE(cellHandle);
  EXPECT_FALSE(bombRef);
  EXPECT_EQ(board.children(), std::vector<GameObject*>{&sibling});
  EXPECT_EQ(engine.Find("Cell"), nullptr);
  EXPECT_TRUE(cell.destroyed());
  EXPECT_EQ(cell.name(), "Cell");  // still readable until the frame ends
  engine.Destroy(cell);            // a second removal changes nothing
  EXPECT_EQ(log.size(), 2u);
  // Board and Sibling are left; the removed pair no longer counts although its memory is still
  // there.
  EXPECT_EQ(engine.objects().liveObjectCount(), 2u);

  // The end of this frame frees the removed objects, so cell and bomb must not be touched from
  // here on.
  RunFrames(1);
  GameObject& reused = engine.CreateObject("New");
  EXPECT_FALSE(cellHandle);  // a reused slot does not revive old handles
  EXPECT_TRUE(reused.handle());
}

TEST_F(ObjectsTest, ComponentsOfATemplateWakeOnceItIsBuiltThoseAddedLaterAtOnce) {
  // The two defaults tell three states apart: -2 means that Awake has not run, -1 that it ran
  // before a colour was set, and 4 that it saw the finished tile.
  struct Tile : Component {
    int colorIndex = -1;
    int seenAtAwake = -2;
    void Awake() override { seenAtAwake = colorIndex; }
  };
  Tile* built = nullptr;
  GameObject& root = engine.Instantiate([&](Engine& e, GameObject* parent) -> GameObject& {
    GameObject& tile = e.CreateObject("Tile", parent);
    built = &tile.AddComponent<Tile>();
    // Still inside the build function, so Awake has to wait until the values are filled in.
    EXPECT_EQ(built->seenAtAwake, -2);
    built->colorIndex = 4;
    return tile;
  });
  EXPECT_EQ(built->seenAtAwake, 4);
  // The build is over, so this component wakes inside AddComponent, before the caller could set a
  // colour.
  auto& added = root.AddComponent<Tile>();
  EXPECT_EQ(added.seenAtAwake, -1);
  EXPECT_EQ(engine.Instantiate("Prefab/Missing"), nullptr);
}

TEST_F(ObjectsTest, ASceneLoadAtTheFrameEndKeepsOnlyObjectsMarkedToSurvive) {
  engine.clock().setFixedInterval(10);  // no fixed steps in the log
  engine.scenes().Register("StartupScene", [this](Engine& e) {
    GameObject& ddol = e.CreateObject("DDOL");
    e.CreateObject("Child", &ddol).AddComponent<Recorder>(log, "ddol-child");
    // The mark is put on the parent alone, and the child survives with it.
    e.DontDestroyOnLoad(ddol);
    e.CreateObject("Title").AddComponent<Recorder>(log, "title");
  });
  engine.scenes().Register("MainMenuScene",
                           [this](Engine& e) { e.CreateObject("Menu").AddComponent<Recorder>(log, "menu"); });
  engine.LoadSceneNow(0);
  EXPECT_EQ(engine.scenes().activeSceneName(), "StartupScene");
  // Gets the Start calls out of the way, so that the log below holds one plain frame.
  RunFrames(1);
  log.clear();

  auto& hooks = engine.Find("Title")->AddComponent<Hooks>();
  // This is just a request: the objects go on updating, and the switch comes when the frame ends.
  hooks.onUpdate = [](Hooks& self) { EXPECT_TRUE(self.engine().scenes().LoadScene("MainMenuScene")); };
  EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
  RunFrames(1);
  // Title still updates after the request. The old scene is then destroyed before the new one is
  // built, and Menu wakes but does not start in this frame.
  EXPECT_EQ(log, (Log{"ddol-child:update", "title:update", "title:destroy", "menu:awake"}));
  EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenuScene");
  EXPECT_NE(engine.Find("DDOL"), nullptr);
  EXPECT_NE(engine.Find("Child"), nullptr);
  EXPECT_EQ(engine.Find("Title"), nullptr);
  // Two scenes are registered, so index 5 is out of range and throws, unlike an unknown name,
  // which returns false.
  EXPECT_THROW(engine.LoadSceneNow(5), std::out_of_range);
}

TEST_F(ObjectsTest, TheNewestLiveEngineIsTheActiveOne) {
  EXPECT_EQ(Engine::Active(), &engine);
  {
    HeadlessBackend otherBackend;
    Engine other(otherBackend);
    EXPECT_EQ(Engine::Active(), &other);
  }
  // When the newer engine goes, the older one becomes active again instead of leaving none.
  EXPECT_EQ(Engine::Active(), &engine);
}

TEST_F(ObjectsTest, AHandleOutlivingItsEngineReadsAsNoneEvenWhenANewEngineTakesItsPlace) {
  ObjectHandle kept;
  Ref<SpriteRenderer> keptRef;
  for (int round = 0; round < 2; ++round) {
    // The second engine is built where the first one was, with an object in the same slot.
    auto other = std::make_unique<Engine>(backend);
    GameObject& object = other->CreateObject("Cell");
    // The first round keeps a handle and a reference beyond their engine's life; the second checks
    // them while another engine is alive.
    if (round == 0) {
      kept = object.handle();
      keptRef = Ref<SpriteRenderer>(object.handle(), &object.AddComponent<SpriteRenderer>());
      ASSERT_TRUE(kept);
    } else {
      EXPECT_FALSE(kept);
      EXPECT_FALSE(keptRef);
      // Same name and same slot, yet the two handles must differ, or the old one would point at a
      // stranger's object.
      EXPECT_NE(kept, object.handle());
    }
  }
  // Both engines are gone by now, so reading the handle must not reach into their memory.
  EXPECT_EQ(kept.get(), nullptr);
}

}  // namespace
}  // namespace gridfall
