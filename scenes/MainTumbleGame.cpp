// Builds "MainTumbleGame" for the current screen: the well on the left, the next piece and the
// counters on the right, the thumb buttons in the band below, and the controller that wires them.
#include "scenes/MainTumbleGame.h"

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "falling/GameManager.h"
#include "falling/TumbleKeys.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/SoundSource.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/MainCameraController.h"
#include "presentation/PressedLook.h"
#include "presentation/SoundButton.h"
#include "presentation/ThemeModeController.h"
#include "presentation/ThemeTint.h"
#include "scenes/GameSettings.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ScreenPrefabs.h"
#include "scenes/ServicePrefabs.h"
#include "scenes/TumblePrefabs.h"
#include "scenes/TumbleScreenPrefabs.h"

namespace gridfall {

namespace {

constexpr float kOrthographicSize = 5;
constexpr float kBandHeight = 2.1f;  // the thumb buttons' band below the well, scene units
constexpr float kSidePanel = 1.7f;   // the next piece and the counters, right of the well
constexpr float kMargin = 0.15f;
constexpr Color kPanelColour{0.5f, 0.52f, 0.62f, 0.16f};
constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Color kOrange{1.0f, 0.52f, 0.22f, 1};
// Each label has a night colour (on the dark background) and a darker one by day (on white); every
// pair keeps at least 4.5:1 against its background.
constexpr Color kMuted{0.62f, 0.64f, 0.72f, 1};
constexpr Color kMutedDay{0.36f, 0.38f, 0.46f, 1};
constexpr Color kValueDay{0.16f, 0.18f, 0.24f, 1};
// The score's gold gradient is tinted by its label's colour: white at night, a brown by day.
constexpr Color kScoreTintDay{0.6f, 0.42f, 0.18f, 1};
// Opaque, so that white text on them reads as well on the white day background as at night.
constexpr Color kButtonColour{0.238f, 0.261f, 0.338f, 1};
constexpr Color kButtonColourDay{0.3f, 0.34f, 0.48f, 1};
constexpr Color kWellColour{0.09f, 0.098f, 0.129f, 1};

struct Layout {
  float halfWidth, halfHeight;
  float boardScale;
  Vec3 well;    // centre of the well
  float sideX;  // centre of the side panel
  float bandY;  // centre of the button band
};

Layout ComputeLayout(Vec2 view) {
  Layout layout{view.x / 2, view.y / 2, 1, {}, 0, 0};
  const float wellHeight = view.y - kBandHeight - 2 * kMargin;
  const float wellWidth = view.x - kSidePanel - 3 * kMargin;
  const float pitch = GameManager::originalBrickSize;
  layout.boardScale =
      std::min(wellHeight / (GameManager::nRow * pitch + 0.2f), wellWidth / (GameManager::nCol * pitch + 0.2f));
  const float width = GameManager::nCol * pitch * layout.boardScale;
  const float height = GameManager::nRow * pitch * layout.boardScale;
  layout.well = {-layout.halfWidth + kMargin + 0.05f + width / 2,
                 -layout.halfHeight + kBandHeight + kMargin + height / 2, 0};
  layout.sideX = layout.well.x + width / 2 + kMargin + kSidePanel / 2;
  layout.bandY = -layout.halfHeight + kBandHeight / 2;
  return layout;
}

using SceneKit::Label;
using SceneKit::Object;
using SceneKit::Sprite;

void Themed(GameObject& object, Color day, Color night) {
  auto& tint = object.AddComponent<ThemeTint>();
  tint.day = day;
  tint.night = night;
}

// The canvases' units: 100 to a scene unit.
Vec2 OnCanvas(Vec2 sceneUnits) { return sceneUnits * 100; }

// A label on the interface layer, its box given in scene units.
SceneKit::LabelLook InScene(Vec2 size, Color color) {
  return {.width = size.x * 100, .height = size.y * 100, .color = color, .layer = "UI", .order = 0};
}

void BuildWell(Engine& engine, GameManager& manager, const Layout& layout) {
  const float bs = layout.boardScale, pitch = GameManager::originalBrickSize;
  GameObject& well = Object(engine, "WellBackground", nullptr, layout.well, {bs, bs, 1});
  GameObject& plate = Object(engine, "WellPlate", &well, {0, 0, 0},
                             {GameManager::nCol * pitch + 0.24f, GameManager::nRow * pitch + 0.24f, 1});
  // Plain and dark: the empty cells sit on it with thin dark gaps between them.
  Sprite(engine, plate, art::kWhite, "Board", 0, kWellColour);
  // Two soft glows just around the well, breathing out of step.
  const Vec3 glow{GameManager::nCol * pitch * 1.34f, GameManager::nRow * pitch * 1.17f, 1};
  GameObject& shadow1 = Object(engine, "WellShadow1", &well, {}, glow);
  Sprite(engine, shadow1, art::kShadow, "Board", -2, {0.45f, 0.55f, 1.0f, 0.4f});
  GameObject& shadow2 = Object(engine, "WellShadow2", &well, {}, {glow.x * 0.95f, glow.y * 0.97f, 1});
  Sprite(engine, shadow2, art::kShadow, "Board", -1, {1.0f, 0.6f, 0.35f, 0.25f});
  manager.background = well.handle();
  manager.rtBackground = well.handle();
  manager.spriteRenderShadow1 = shadow1.GetRef<SpriteRenderer>();
  manager.spriteRenderShadow2 = shadow2.GetRef<SpriteRenderer>();
  for (int i = 0; i < 4; ++i) {
    GameObject& ghost = Object(engine, "GhostCell" + std::to_string(i), &well, {},
                               {TumblePrefabs::kCellFace, TumblePrefabs::kCellFace, 1});
    Sprite(engine, ghost, art::kPanel, "BoardFill", -1, {1, 1, 1, 0.22f});
    ghost.SetActive(false);
    manager.ghostCells[i] = ghost.handle();
  }
}

// The next piece and the four counters down the side panel.
void BuildSidePanel(Engine& engine, GameManager& manager, GameObject& canvas, const Layout& layout) {
  const float x = layout.sideX, top = layout.well.y + GameManager::nRow * 0.27f * layout.boardScale;
  const Vec2 caption{kSidePanel, 0.36f}, value{kSidePanel, 0.5f};
  Themed(Label(engine, canvas, "CaptionNext", OnCanvas({x, top - 0.2f}), 30, "NEXT", InScene(caption, kMuted))
             .gameObject(),
         kMutedDay, kMuted);
  SceneKit::Panel(engine, canvas, "PreviewBox", OnCanvas({x, top - 0.95f}), {kSidePanel * 100, 115}, art::kPanel,
                  kPanelColour, 0, "Board");
  manager.previewPosObj = Object(engine, "PreviewPos", nullptr, {x, top - 0.95f, 0}).handle();

  struct Counter {
    const char* caption;
    const char* name;
    Ref<TextLabel> GameManager::*label;
    Color night, day;
  };
  const Counter counters[] = {
      {"SCORE", "TextScores", &GameManager::textScores, Color::White(), kScoreTintDay},
      {"LEVEL", "TextLevel", &GameManager::textLevel, Color::White(), kValueDay},
      {"LINES", "TextLines", &GameManager::textLines, Color::White(), kValueDay},
      {"BEST", "TextBestScores", &GameManager::textBestScores, kMuted, kMutedDay},
  };
  float y = top - 1.85f;
  for (const Counter& counter : counters) {
    TextLabel& name = Label(engine, canvas, std::string("Caption") + counter.caption, OnCanvas({x, y}), 30,
                            counter.caption, InScene(caption, kMuted));
    Themed(name.gameObject(), kMutedDay, kMuted);
    TextLabel& label =
        Label(engine, canvas, counter.name, OnCanvas({x, y - 0.38f}), 48, "0", InScene(value, counter.night));
    Themed(label.gameObject(), counter.day, counter.night);
    if (counter.label == &GameManager::textScores) SceneKit::Gradient(label, kGold, kOrange);
    manager.*counter.label = label.gameObject().GetRef<TextLabel>();
    y -= 1.05f;
  }
}

// Press and release of the four thumb buttons, and the pause and skin buttons of the side panel.
void BuildButtons(Engine& engine, GameManager& manager, GameObject& canvas, const Layout& layout) {
  // A canvas of their own, out of reach of the click sound: the thumb buttons sound as they move.
  GameObject& controlCanvas = Object(engine, "CanvasControl", nullptr, {}, {0.01f, 0.01f, 0.01f});
  GameObject& panel = Object(engine, "PanelControl", &controlCanvas, {0, layout.bandY * 100, 0});
  panel.AddComponent<Rectangle>().setSize(layout.halfWidth * 200, kBandHeight * 100);
  manager.rtCanvasControl = panel.handle();
  const Ref<GameManager> game(manager.gameObject().handle(), &manager);
  struct Control {
    const char* name;
    const char* text;
    void (GameManager::*down)();
    void (GameManager::*up)();
  };
  const Control controls[] = {
      {"ButtonLeft", "<", &GameManager::ButtonLeftDown, &GameManager::ButtonLeftUp},
      {"ButtonRight", ">", &GameManager::ButtonRightDown, &GameManager::ButtonRightUp},
      {"ButtonRotate", "TURN", &GameManager::ButtonRotateDown, nullptr},
      {"ButtonTurbo", "FAST", &GameManager::ButtonTurboDown, &GameManager::ButtonTurboUp},
  };
  const float step = layout.halfWidth * 2 / 4, size = std::min(step - 0.18f, kBandHeight - 0.5f);
  for (int i = 0; i < 4; ++i) {
    const Control& control = controls[i];
    const Vec2 at{-layout.halfWidth + step * (i + 0.5f), layout.bandY};
    GameObject& face = SceneKit::Panel(engine, controlCanvas, control.name, OnCanvas(at), OnCanvas({size, size}),
                                       art::kPanel, kButtonColour, 0, "UI");
    Button& button = face.AddComponent<Button>();
    Themed(face, kButtonColourDay, kButtonColour);
    face.AddComponent<PressedLook>();  // it shrinks while a finger holds it
    auto down = control.down, up = control.up;
    button.AddPressHandler([game, down] {
      if (game) (game.get()->*down)();
    });
    if (up)
      button.AddReleaseHandler([game, up] {
        if (game) (game.get()->*up)();
      });
    const float fontSize = std::string(control.text).size() > 1 ? 40 : 72;
    Label(engine, face, std::string(control.name) + "Text", {0, 0}, fontSize, control.text,
          {.width = size * 100, .height = size * 100, .layer = "UI", .order = 1});
  }
  const float y = layout.well.y - GameManager::nRow * 0.27f * layout.boardScale + 0.4f;
  SceneKit::IconButton(
      engine, canvas, "ButtonPause", OnCanvas({layout.sideX - 0.42f, y}), 0.72f * 100, art::kPauseIcon,
      [game] {
        if (game) game->PauseGame();
      },
      "UI", 0);
  SceneKit::IconButton(
      engine, canvas, "ButtonSkin", OnCanvas({layout.sideX + 0.42f, y}), 0.6f * 100, art::kSkinIcon,
      [game] {
        if (game) game->UpdateSkin();
      },
      "UI", 0);
}

// The clear message and the countdown slide over the well; the popup rises over the cleared rows.
// Both are scaled with the well and kept narrow enough to stay inside it all the way through their
// slide of 0.8 units to either side.
void BuildMessages(Engine& engine, GameManager& manager, const Layout& layout) {
  const float bs = layout.boardScale;
  GameObject& layer = Object(engine, "CanvasMessage", nullptr, layout.well, {bs, bs, 1});
  manager.canvasMessage = layer.handle();
  const float slideRoom = GameManager::nCol * GameManager::originalBrickSize - 2 * 0.8f - 0.2f;
  GameObject& clear = Object(engine, "TextClearLine", &layer, {}, {0.01f, 0.01f, 0.01f});
  clear.AddComponent<Rectangle>().setSize(slideRoom * 100, 130);
  auto& message = clear.AddComponent<TextLabel>();
  message.fontSize = 110;  // a wide message shrinks to its box
  message.sortingLayer = "Effects";
  message.sortingOrder = 5;
  message.gradient = true;
  message.gradientTop = {1, 1, 1, 1};
  clear.SetActive(false);
  manager.textClearLine = clear.GetRef<TextLabel>();

  GameObject& popup = Object(engine, "ObjectPointsAdded", nullptr, {}, {0.01f * bs, 0.01f * bs, 0.01f});
  popup.AddComponent<Rectangle>().setSize(GameManager::nCol * GameManager::originalBrickSize * 100 - 20, 110);
  auto& points = popup.AddComponent<TextLabel>();
  points.fontSize = 84;
  points.sortingLayer = "Effects";
  points.sortingOrder = 6;
  points.gradient = true;
  points.gradientTop = {1, 1, 1, 1};
  points.gradientBottom = kGold;
  popup.SetActive(false);
  manager.objectPointsAdded = popup.handle();
  manager.textPointsAdded = popup.GetRef<TextLabel>();
}

}  // namespace

void BuildMainTumbleGame(Engine& engine) {
  // The layers first: a run that opens this scene directly has had no other scene set them.
  ApplyGameSettings(engine);
  PersistentObjects::Ensure(engine);
  ScreenPrefabs::Register(engine);
  TumbleScreenPrefabs::Register(engine);
  ServicePrefabs::Register(engine);

  // The theme applies the skin before the controller draws the first cells.
  GameObject& camera = Object(engine, "Main Camera", nullptr, {0, 0, -10});
  camera.AddComponent<Camera>().orthographicSize = kOrthographicSize;
  camera.AddComponent<MainCameraController>();
  camera.AddComponent<ThemeModeController>();
  const Vec2 screen = engine.screenSize();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 9.0f / 16.0f;
  const Layout layout = ComputeLayout({aspect * kOrthographicSize * 2, kOrthographicSize * 2});

  GameObject& object = engine.CreateObject("GameManager");
  auto& manager = object.AddComponent<GameManager>();
  manager.allBlockPieces = TumblePrefabs::Pieces();
  manager.tilePrefab = TumblePrefabs::TilePrefab();
  manager.tileBgrPrefab = TumblePrefabs::TileBackgroundPrefab();
  manager.textCountDownPrefab = TumblePrefabs::CountDownPrefab();
  manager.particleExplosionPrefab = TumblePrefabs::ExplosionPrefab();
  manager.rotateButton = Key::X;
  object.AddComponent<TumbleKeys>();
  GameObject& fill = Object(engine, "AudioSourceFill", &object, {});
  fill.AddComponent<SoundSource>();
  manager.audioSourceFill = fill.GetRef<SoundSource>();

  BuildWell(engine, manager, layout);
  GameObject& canvas = Object(engine, "CanvasMain", nullptr, {}, {0.01f, 0.01f, 0.01f});
  canvas.AddComponent<Rectangle>().setSize(layout.halfWidth * 200, layout.halfHeight * 200);
  canvas.AddComponent<SoundButton>();  // the pause and skin buttons click
  BuildSidePanel(engine, manager, canvas, layout);
  BuildButtons(engine, manager, canvas, layout);
  BuildMessages(engine, manager, layout);
}

}  // namespace gridfall
