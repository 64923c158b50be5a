// Builds the pause and game-over screens: a dimmed view, a card with the title and the score, and buttons.
#include "scenes/ScreenPrefabs.h"

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/SoundButton.h"
#include "presentation/Utilities.h"
#include "presentation/screens/CanvasGameOver.h"
#include "presentation/screens/CanvasPause.h"
#include "scenes/UiKit.h"

namespace gridfall {

namespace {

constexpr const char* kLayer = "Overlay";
constexpr Color kCard{0.16f, 0.17f, 0.24f, 0.97f};
constexpr Vec2 kCardSize{480, 640};
constexpr Vec2 kButtonSize{380, 110};
constexpr Color kPrimary{1.0f, 0.62f, 0.2f, 1};
constexpr Color kSecondary{0.32f, 0.55f, 0.95f, 1};

GameObject& Panel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                  const char* sprite, Color color, int order = 0) {
  GameObject& object = UiKit::Object(engine, name, &parent, {at.x, at.y, 0});
  UiKit::Picture(engine, object, size, sprite, color, kLayer, order);
  return object;
}

TextLabel& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, float fontSize,
                 const std::string& text, float width = kCardSize.x - 60) {
  GameObject& object = UiKit::Object(engine, name, &parent, {at.x, at.y, 0});
  // Inside the card with a margin: a longer text shrinks to fit rather than spill over its edges.
  TextLabel& label = UiKit::Label(object, {width, fontSize * 1.3f}, fontSize, Color::White(), kLayer, 2);
  label.text = text;
  return label;
}

void AddButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Color color,
               const std::string& text, std::function<void()> action) {
  GameObject& button = Panel(engine, parent, name, at, kButtonSize, art::kPanel, color, 1);
  UiKit::OnClick(button, std::move(action));
  Label(engine, button, name + " Text", {0, 0}, 56, text, kButtonSize.x - 40);
}

// The screen's root: a canvas over the whole camera view, dimming the game, and the card on it.
template <class Screen>
Screen& MakeScreen(Engine& engine, GameObject* parent, const std::string& name, GameObject*& card) {
  const Bounds view = Utilities::OrthographicBounds();
  GameObject& root = engine.CreateObject(name, parent);
  root.setPosition({view.center.x, view.center.y, 0});
  root.setLocalScale({0.01f, 0.01f, 0.01f});
  root.AddComponent<Rectangle>().setSize(view.size.x * 100, view.size.y * 100);
  root.AddComponent<SoundButton>();  // every button of the screen clicks
  // The dim takes every press that misses the card's buttons, so nothing below can be clicked.
  GameObject& dim = Panel(engine, root, "Dim", {0, 0}, {view.size.x * 100, view.size.y * 100}, art::kWhite, {0, 0, 0, 0.6f});
  card = &Panel(engine, root, "Card", {0, 0}, kCardSize, art::kPanel, kCard);
  auto& screen = root.AddComponent<Screen>();
  screen.panelBgr = dim.handle();
  screen.panelMain = card->handle();
  return screen;
}

GameObject& BuildPause(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = MakeScreen<CanvasPause>(engine, parent, "CanvasPause", card);
  GameObject& root = screen.gameObject();
  Label(engine, *card, "Title", {0, 210}, 90, "Paused");
  screen.textScore = Label(engine, *card, "Score", {0, 100}, 54, "").gameObject().GetRef<TextLabel>();
  Ref<CanvasPause> self = root.GetRef<CanvasPause>();
  // Hiding the screen is the resume.
  AddButton(engine, *card, "ButtonResume", {0, -40}, kPrimary, "Resume", [self] {
    if (self) self->HidePanelMain();
  });
  AddButton(engine, *card, "ButtonRestart", {0, -190}, kSecondary, "Restart", [self] {
    if (self) self->RestartGame();
  });
  return root;
}

GameObject& BuildGameOver(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = MakeScreen<CanvasGameOver>(engine, parent, "CanvasGameOver", card);
  GameObject& root = screen.gameObject();
  screen.textTitle = Label(engine, *card, "Title", {0, 200}, 80, "Game Over").gameObject().GetRef<TextLabel>();
  Label(engine, *card, "ScoreCaption", {0, 90}, 44, "Score");
  TextLabel& points = Label(engine, *card, "FinalPoints", {0, 10}, 110, "0");
  UiKit::Gradient(points, {1.0f, 0.86f, 0.4f, 1}, {1.0f, 0.5f, 0.2f, 1});
  screen.textFinalPoints = points.gameObject().GetRef<TextLabel>();
  Ref<CanvasGameOver> self = root.GetRef<CanvasGameOver>();
  AddButton(engine, *card, "ButtonRestart", {0, -190}, kPrimary, "Restart", [self] {
    if (self) self->RestartGame();
  });
  return root;
}

}  // namespace

void ScreenPrefabs::Register(Engine& engine) {
  engine.resources().AddPrefab("Prefab/CanvasPause", BuildPause);
  engine.resources().AddPrefab("Prefab/CanvasGameOver", BuildGameOver);
}

}  // namespace gridfall
