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
#include "scenes/GameSettings.h"
#include "scenes/PersistentObjects.h"
#include "scenes/ServicePrefabs.h"
#include "scenes/UiKit.h"

namespace gridfall {

namespace {

constexpr Color kItemText{0.16f, 0.17f, 0.24f, 1};

GameObject& BuildTitle(Engine& engine) {
  GameObject& canvas = UiKit::Object(engine, "Canvas", nullptr, {}, 0.01f);
  GameObject& title = UiKit::Object(engine, "Title", &canvas, {0, 120, 0});
  TextLabel& label = UiKit::Label(title, {520, 160}, 100, Color::White(), "UI");
  label.text = "Gridfall";
  UiKit::Gradient(label, {1.0f, 0.85f, 0.35f, 1}, {1.0f, 0.45f, 0.2f, 1});
  return canvas;
}

GameObject& MenuItem(Engine& engine, GameObject& canvas, const std::string& name, float y, const std::string& text) {
  GameObject& item = UiKit::Object(engine, name, &canvas, {0, y, 0});
  UiKit::Picture(engine, item, {300, 96}, art::kPanel, Color::White(), "UI", 1);
  GameObject& words = UiKit::Object(engine, name + " Text", &item, {});
  UiKit::Label(words, {280, 70}, 54, kItemText, "UI", 2).text = text;
  return item;
}

// Up and down choose between play and exit, return acts; a press on exit quits too.
void BuildKeyboardMenu(Engine& engine, GameObject& canvas) {
  GameObject& play = MenuItem(engine, canvas, "PlayItem", -170, "Play");
  GameObject& exit = MenuItem(engine, canvas, "ExitItem", -290, "Exit");
  exit.AddComponent<ExitTextScript>();
  // With the mouse, play is a button too.
  Engine* host = &engine;
  UiKit::OnClick(play, [host] { host->scenes().LoadScene(1); });
  GameObject& object = engine.CreateObject("PlayGameScript");
  auto& menu = object.AddComponent<PlayGameScript>();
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
  GameObject& camera = UiKit::Object(engine, "Main Camera", nullptr, {0, 0, -10});
  camera.AddComponent<Camera>().orthographicSize = 5;
  camera.AddComponent<MainCameraController>();
  camera.AddComponent<ThemeModeController>();

  GameObject& backdrop = UiKit::Object(engine, "Background", nullptr, {});
  UiKit::Picture(engine, backdrop, {9, 16}, art::kShadow, {0.55f, 0.6f, 1.0f, 0.3f}, "Background");
  backdrop.AddComponent<BackgroundResize>();
  GameObject& star = UiKit::Object(engine, "Spinner", nullptr, {0, 2.6f, 0}, 1.4f);
  UiKit::Sprite(engine, star, art::kStar, "Default", 0);
  star.AddComponent<Rotate>();

  GameObject& canvas = BuildTitle(engine);
  BuildKeyboardMenu(engine, canvas);
  engine.CreateObject("DDOL").AddComponent<DDOL>();
}

}  // namespace gridfall
