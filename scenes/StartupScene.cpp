// Builds the start-up scene: camera, title, the sound player and the object that opens the next scene.
#include "scenes/StartupScene.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/DDOL.h"
#include "presentation/ThemeModeController.h"
#include "scenes/GameSettings.h"
#include "scenes/PersistentObjects.h"

namespace gridfall {

namespace {

GameObject& BuildTitle(Engine& engine, GameObject* parent) {
  GameObject& canvas = engine.CreateObject("Canvas", parent);
  canvas.setLocalScale({0.01f, 0.01f, 0.01f});
  GameObject& title = engine.CreateObject("Title", &canvas);
  title.AddComponent<Rectangle>().setSize(520, 160);
  auto& label = title.AddComponent<TextLabel>();
  label.text = "Gridfall";
  label.fontSize = 100;
  label.gradient = true;
  label.gradientTop = {1.0f, 0.85f, 0.35f, 1};
  label.gradientBottom = {1.0f, 0.45f, 0.2f, 1};
  return canvas;
}

}  // namespace

void BuildStartupScene(Engine& engine) {
  ApplyGameSettings(engine);
  PersistentObjects::Ensure(engine);
  GameObject& camera = engine.CreateObject("Main Camera");
  camera.setLocalPosition({0, 0, -10});
  camera.AddComponent<Camera>().orthographicSize = 5;
  camera.AddComponent<ThemeModeController>();
  BuildTitle(engine, nullptr);
  engine.CreateObject("DDOL").AddComponent<DDOL>();
}

}  // namespace gridfall
