// Builds the falling-block game-over screen: a dimmed view, a card with the title, the final score
// and the restart and home buttons.
#include "scenes/TumbleScreenPrefabs.h"

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/SoundButton.h"
#include "presentation/Utilities.h"
#include "presentation/screens/CanvasGameOverTumble.h"

namespace gridfall {

namespace {

constexpr const char* kLayer = "Overlay";
constexpr Color kCard{0.16f, 0.17f, 0.24f, 0.97f};
constexpr Color kPrimary{1.0f, 0.62f, 0.2f, 1};
constexpr Color kSecondary{0.32f, 0.55f, 0.95f, 1};

GameObject& Panel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite,
                  Color color) {
  GameObject& object = engine.CreateObject(name, &parent);
  object.setLocalPosition({at.x, at.y, 0});
  object.AddComponent<Rectangle>().setSize(size.x, size.y);
  auto& image = object.AddComponent<Image>();
  image.sprite = engine.resources().LoadSprite(sprite);
  image.color = color;
  image.sortingLayer = kLayer;
  return object;
}

TextLabel& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float fontSize,
                 const std::string& text) {
  GameObject& object = engine.CreateObject(name, &parent);
  object.setLocalPosition({at.x, at.y, 0});
  object.AddComponent<Rectangle>().setSize(440, fontSize * 1.3f);
  auto& label = object.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.sortingLayer = kLayer;
  label.sortingOrder = 2;
  return label;
}

void AddButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Color color,
               const std::string& text, std::function<void()> action) {
  GameObject& button = Panel(engine, parent, name, at, {380, 110}, art::kPanel, color);
  button.GetComponent<Image>()->sortingOrder = 1;
  button.AddComponent<Button>().AddClickHandler(std::move(action));
  Label(engine, button, name + " Text", {0, 0}, 56, text);
}

GameObject& BuildGameOverTumble(Engine& engine, GameObject* parent) {
  const Bounds view = Utilities::OrthographicBounds();
  GameObject& root = engine.CreateObject("CanvasGameOverTumble", parent);
  root.setPosition({view.center.x, view.center.y, 0});
  root.setLocalScale({0.01f, 0.01f, 0.01f});
  root.AddComponent<Rectangle>().setSize(view.size.x * 100, view.size.y * 100);
  root.AddComponent<SoundButton>();
  // The dim takes every press that misses the card's buttons, so nothing below can be pressed.
  Panel(engine, root, "Dim", {0, 0}, {view.size.x * 100, view.size.y * 100}, art::kWhite, {0, 0, 0, 0.6f});
  GameObject& card = Panel(engine, root, "Card", {0, 0}, {480, 700}, art::kPanel, kCard);
  auto& screen = root.AddComponent<CanvasGameOverTumble>();
  Label(engine, card, "Title", {0, 230}, 70, "GAME OVER");
  Label(engine, card, "ScoreCaption", {0, 120}, 44, "Score");
  TextLabel& points = Label(engine, card, "FinalPoints", {0, 40}, 110, "0");
  points.gradient = true;
  points.gradientTop = {1.0f, 0.86f, 0.4f, 1};
  points.gradientBottom = {1.0f, 0.5f, 0.2f, 1};
  screen.textFinalPoints = points.gameObject().GetRef<TextLabel>();
  const Ref<CanvasGameOverTumble> self = root.GetRef<CanvasGameOverTumble>();
  AddButton(engine, card, "ButtonRestart", {0, -120}, kPrimary, "Restart", [self] {
    if (self) self->RestartGame();
  });
  AddButton(engine, card, "ButtonHome", {0, -260}, kSecondary, "Home", [self] {
    if (self) self->BackToHome();
  });
  return root;
}

}  // namespace

void TumbleScreenPrefabs::Register(Engine& engine) {
  engine.resources().AddPrefab("Prefab/CanvasGameOverTumble", BuildGameOverTumble);
}

}  // namespace gridfall
