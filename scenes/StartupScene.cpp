// Builds the start-up scene: camera, backdrop, title, a spinning star, the keyboard menu, the app-wide
// objects and the object that opens the next scene.
#include "scenes/StartupScene.h"

#include <string>

#include "art/ArtPaths.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "presentation/BackgroundResize.h"
#include "presentation/DDOL.h"
#include "presentation/ExitTextScript.h"
#include "presentation/MainCameraController.h"
#include "presentation/PlayGameScript.h"
#include "presentation/Rotate.h"
#include "presentation/ThemeModeController.h"
#include "presentation/ThemeTint.h"
#include "scenes/GameSettings.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ServicePrefabs.h"

namespace gridfall {

namespace {

// Assembles the opening scene in one pass and leaves what happens afterwards to the components it
// attaches. Settings, persistent objects and service templates come first, then the camera,
// backdrop and star, and last the canvas that title and menu share. The two menu items are built
// before the menu component, because that component is given their handles.
constexpr Color kItemText{0.16f, 0.17f, 0.24f, 1};

GameObject& BuildTitle(Engine& engine) {
  // At scale 0.01, one hundred canvas units make one scene unit: the title, 520 wide at y 120,
  // spans 5.2 units and sits 1.2 above the centre.
  GameObject& canvas = SceneKit::Object(engine, "Canvas", nullptr, {}, 0.01f);
  TextLabel& label = SceneKit::Label(engine, canvas, "Title", {0, 120}, 100, "Gridfall",
                                     {.width = 520, .height = 160, .layer = "UI", .order = 0});
  // The tint sits on the label's own object, not on the canvas, and holds one colour for each
  // theme.
  auto& tint = label.gameObject().AddComponent<ThemeTint>();
  tint.day = SceneKit::kLogoDay;
  tint.night = SceneKit::kLogoNight;
  return canvas;
}

// The caption is a child of the item and takes order 2 against the panel's 1 on the same layer.
// Moving the item therefore moves both.
GameObject& MenuItem(Engine& engine, GameObject& canvas, const std::string& name, float y, const std::string& text) {
  GameObject& item = SceneKit::Object(engine, name, &canvas, {0, y, 0});
  SceneKit::Picture(engine, item, {300, 96}, art::kPanel, Color::White(), "UI", 1);
  SceneKit::Label(engine, item, name + " Text", {0, 0}, 54, text,
                  {.width = 280, .height = 70, .color = kItemText, .layer = "UI", .order = 2});
  return item;
}

// Up and down choose between play and exit, return acts; a press on exit quits too.
void BuildKeyboardMenu(Engine& engine, GameObject& canvas) {
  GameObject& play = MenuItem(engine, canvas, "PlayItem", -170, "Play");
  GameObject& exit = MenuItem(engine, canvas, "ExitItem", -290, "Exit");
  exit.AddComponent<ExitTextScript>();
  // With the mouse, play is a button too.
  Engine* host = &engine;
  // The closure keeps a copied pointer, since it runs long after this function has returned; the
  // engine must outlive the button.
  SceneKit::OnClick(play, [host] { host->scenes().LoadScene(1); });
  GameObject& object = engine.CreateObject("PlayGameScript");
  auto& menu = object.AddComponent<PlayGameScript>();
  // Play and exit share one sprite for each state, so a new look for one item alone needs its own
  // load.
  menu.idlePlay = menu.idleExit = engine.resources().LoadSprite(art::kPanel);
  menu.chosenPlay = menu.chosenExit = engine.resources().LoadSprite(art::kChosenPanel);
  menu.up = Key::Up;
  menu.down = Key::Down;
  menu.choose = Key::Return;
  menu.playObject = play.handle();
  menu.quitObject = exit.handle();
}

}  // namespace

void BuildStartupScene(Engine& engine) {
  ApplyGameSettings(engine);
  PersistentObjects::Ensure(engine);
  // The sign-in question may come up before the first scene has opened.
  ServicePrefabs::Register(engine);
  GameObject& camera = SceneKit::Object(engine, "Main Camera", nullptr, {0, 0, -10});
  // An orthographic size is half the visible height, so 5 shows 10 units from top to bottom.
  camera.AddComponent<Camera>().orthographicSize = 5;
  camera.AddComponent<MainCameraController>();
  camera.AddComponent<ThemeModeController>();

  GameObject& backdrop = SceneKit::Object(engine, "Background", nullptr, {});
  SceneKit::Picture(engine, backdrop, {9, 16}, art::kShadow, {0.55f, 0.6f, 1.0f, 0.3f}, "Background");
  backdrop.AddComponent<BackgroundResize>();
  GameObject& star = SceneKit::Object(engine, "Spinner", nullptr, {0, 2.6f, 0}, 1.4f);
  SceneKit::Sprite(engine, star, art::kStar, "Default", 0);
  star.AddComponent<Rotate>();

  // The menu hangs its items under the title's canvas and so inherits its 0.01 scale.
  GameObject& canvas = BuildTitle(engine);
  BuildKeyboardMenu(engine, canvas);
  engine.CreateObject("DDOL").AddComponent<DDOL>();
}

}  // namespace gridfall
