// Builds "GameScene" for the current screen: the board in the middle, the tray below it, the score
// panel with the magic hat across the top, and the controller that wires them together.
#include "scenes/GameScene.h"

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/LayoutRules.h"
#include "platform/BoxArea.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Rectangle.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/MainCameraController.h"
#include "presentation/PressedLook.h"
#include "presentation/SoundButton.h"
#include "presentation/ThemeModeController.h"
#include "scenes/GridPrefabs.h"
#include "scenes/GameSettings.h"
#include "scenes/PersistentObjects.h"
#include "scenes/ScreenPrefabs.h"
#include "scenes/UiKit.h"

namespace gridfall {

namespace {

constexpr float kOrthographicSize = 5;
constexpr float kTopPanelHeight = 200;   // canvas units
constexpr float kBannerHeight = 150;
// The board background in its own units, with the cells laid out at a pitch of 100.
constexpr float kBoardBackgroundSize = 1040;
constexpr float kCellPitch = 100;
constexpr float kCellSize = 92;
constexpr Color kPanelColour{0.5f, 0.52f, 0.62f, 0.16f};
constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Color kOrange{1.0f, 0.52f, 0.22f, 1};
constexpr Color kMuted{0.62f, 0.64f, 0.72f, 1};

struct View {
  float halfWidth;
  float halfHeight;
};

using UiKit::Gradient;
using UiKit::Label;
using UiKit::Object;
using UiKit::Picture;
using UiKit::Sprite;

Board& BuildBoard(Engine& engine) {
  GameObject& object = Object(engine, "Board", nullptr, {});
  auto& board = object.AddComponent<Board>();
  GameObject& background = Object(engine, "BoardBackground", &object, {});
  Picture(engine, background, {kBoardBackgroundSize, kBoardBackgroundSize}, art::kBoardBackground,
          Color::White(), "Board");
  // Two soft glows behind the board, breathing out of step.
  GameObject& shadow1 = Object(engine, "BoardShadow1", &background, {}, kBoardBackgroundSize * 1.3f);
  Sprite(engine, shadow1, art::kShadow, "Board", -2, {0.45f, 0.55f, 1.0f, 0.55f});
  GameObject& shadow2 = Object(engine, "BoardShadow2", &background, {}, kBoardBackgroundSize * 1.18f);
  Sprite(engine, shadow2, art::kShadow, "Board", -1, {1.0f, 0.6f, 0.35f, 0.35f});

  // The first cell of the top row and its neighbour: their size and spacing set the board's cells.
  const float first = -kCellPitch * 4.5f;
  GameObject& sample1 = Object(engine, "SampleTile1", &background, {first, -first, 0}, kCellSize);
  sample1.AddComponent<Rectangle>().setSize(1, 1);
  GameObject& sample2 = Object(engine, "SampleTile2", &background, {first + kCellPitch, -first, 0}, kCellSize);
  sample2.AddComponent<Rectangle>().setSize(1, 1);

  board.sampleTile1 = sample1.handle();
  board.sampleTile2 = sample2.handle();
  board.boardBgrRT = background.handle();
  board.tilePrefab = GridPrefabs::TilePrefab();
  board.particleExplosionPrefab = GridPrefabs::ParticleExplosionPrefab();
  board.spriteTileBgr = engine.resources().LoadSprite(art::kTileBackground);
  board.spriteRenderShadow1 = shadow1.GetRef<SpriteRenderer>();
  board.spriteRenderShadow2 = shadow2.GetRef<SpriteRenderer>();
  return board;
}

BlockList& BuildTray(Engine& engine, View view) {
  GameObject& object = Object(engine, "BlockList", nullptr, {});
  auto& tray = object.AddComponent<BlockList>();
  tray.blockPrefab = GridPrefabs::BlockPrefab();
  for (int slot = 0; slot < 3; ++slot) {
    const float x = LayoutRules::TraySlotX(slot, view.halfWidth * 2);
    GameObject& background = Object(engine, "SlotBackground" + std::to_string(slot), &object, {x, 0, 0},
                                    kBannerHeight / 100);
    background.AddComponent<Rectangle>().setSize(1, 1);
    Sprite(engine, background, art::kPanel, "Background", 0, kPanelColour);
    tray.listBlockBgr[slot] = background.handle();
  }
  return tray;
}

GameObject& IconButton(Engine& engine, GameObject& canvas, const std::string& name, Vec2 at, float size,
                       const char* icon, std::function<void()> action) {
  GameObject& object = Object(engine, name, &canvas, {at.x, at.y, 0});
  Picture(engine, object, {size, size}, icon, Color::White(), "Default", 2);
  UiKit::OnClick(object, std::move(action));
  object.AddComponent<PressedLook>();
  return object;
}

// The canvas, its two panels, the labels and the buttons of the top panel.
void BuildInterface(Engine& engine, GameController& controller, View view) {
  GameObject& canvas = Object(engine, "CanvasMain", nullptr, {}, 0.01f);
  controller.canvasMain = Ref<Rectangle>(canvas.handle(), &canvas.AddComponent<Rectangle>());
  canvas.AddComponent<SoundButton>();  // the pause and skin buttons click
  const float top = view.halfHeight * 100, right = view.halfWidth * 100, width = right * 2;

  GameObject& panel = Object(engine, "PanelMainMenu", &canvas, {0, top - kTopPanelHeight / 2, 0});
  Picture(engine, panel, {width, kTopPanelHeight}, art::kWhite, kPanelColour, "Default");
  controller.panelMainMenu = panel.GetRef<Rectangle>();
  GameObject& banner = Object(engine, "PanelBanner", &canvas, {0, -top + kBannerHeight / 2, 0});
  Picture(engine, banner, {width, kBannerHeight}, art::kWhite, kPanelColour, "Default");
  controller.panelBanner = banner.GetRef<Rectangle>();

  GameObject& score = Object(engine, "TextPointsScored", &canvas, {0, top - 62, 0});
  TextLabel& scoreLabel = Label(score, {420, 120}, 104, kGold, "Default");
  scoreLabel.text = "0";
  Gradient(scoreLabel, kGold, kOrange);
  controller.textPointsScored = score.GetRef<TextLabel>();

  GameObject& star = Object(engine, "BestScoreStar", &canvas, {-48, top - 152, 0});
  Picture(engine, star, {44, 44}, art::kStar, kGold, "Default", 2);
  GameObject& best = Object(engine, "TextBestScore", &canvas, {62, top - 152, 0});
  Label(best, {170, 56}, 46, kMuted, "Default").alignment = TextAlignment::Left;
  controller.textBestScore = best.GetRef<TextLabel>();

  GameController* self = &controller;
  const Ref<GameController> ref(controller.gameObject().handle(), self);
  IconButton(engine, canvas, "ButtonPause", {right - 62, top - 60}, 92, art::kPauseIcon, [ref] {
    // Only a game in play can be paused: not during an explosion, nor twice.
    if (ref && ref->gameState == GameState::Playing) ref->PauseGame();
  });
  IconButton(engine, canvas, "ButtonSkin", {right - 62, top - 150}, 72, art::kSkinIcon, [ref] {
    if (ref) ref->ChangeToNextSkin();
  });

  GameObject& hats = Object(engine, "TextNumMagicHat", &canvas, {});
  Label(hats, {90, 56}, 46, kGold, "Default", 3);
  controller.textNumMagicHat = hats.GetRef<TextLabel>();

  GameObject& pointsAdd = Object(engine, "TextPointsAdd", &canvas, {});
  Gradient(Label(pointsAdd, {300, 100}, 84, Color::White(), "Effects"), {1, 1, 1, 1}, kGold);
  pointsAdd.SetActive(false);
  controller.textPointsAdd = pointsAdd.GetRef<TextLabel>();

  GameObject& award = Object(engine, "PanelNumHatAdd", &canvas, {});
  Picture(engine, award, {190, 96}, art::kPanel, {0.2f, 0.2f, 0.3f, 0.9f}, "Effects");
  GameObject& awardHat = Object(engine, "HatIcon", &award, {-45, 0, 0});
  Picture(engine, awardHat, {64, 64}, art::kMagicHat, Color::White(), "Effects", 1);
  GameObject& awardText = Object(engine, "TextNumHatAdd", &award, {38, 0, 0});
  Label(awardText, {90, 70}, 58, kGold, "Effects", 2).text = "+1";
  award.SetActive(false);
  controller.panelNumHatAdd = award.handle();
  controller.textNumHatAdd = awardText.GetRef<TextLabel>();
}

// The magic hat sits at the top left of the top panel, its count beside it like a badge.
void BuildMagicHat(Engine& engine, GameController& controller, View view) {
  const Vec3 hatAt{-view.halfWidth + 0.72f, view.halfHeight - 0.92f, 0};
  controller.magicHatPos = Object(engine, "MagicHatPos", nullptr, hatAt).handle();
  controller.hatPosition = Object(engine, "HatPosition", nullptr, hatAt + Vec3{0.6f, -0.55f, 0}).handle();

  GameObject& hat = Object(engine, "MagicHat", nullptr, {});
  GameObject& sprite = Object(engine, "HatSprite", &hat, {}, 0.95f);
  Sprite(engine, sprite, art::kMagicHat, "Default", 5);
  GameObject& bounds = Object(engine, "HatBounds", &hat, {});
  bounds.AddComponent<BoxArea>().size = {1.0f, 1.0f};
  GameObject& wandParent = Object(engine, "MagicWandParent", &hat, {0.3f, 0.05f, 0});
  GameObject& wand = Object(engine, "MagicWand", &wandParent, {0.12f, 0.3f, 0}, 0.6f);
  Sprite(engine, wand, art::kMagicWand, "Default", 6);
  GameObject& sparkle = Object(engine, "ParticleMagicHatApply", &hat, {0, 0.1f, 0});
  auto& effect = sparkle.AddComponent<ParticleEffect>();
  effect.count = 18;
  effect.duration = 0.8f;
  effect.speed = 2.2f;
  effect.particleSize = 0.12f;
  effect.color = kGold;

  controller.magicHat = hat.handle();
  controller.hatBounds = bounds.GetRef<BoxArea>();
  controller.magicWandParent = wandParent.handle();
  controller.particleMagicHatApply = sparkle.GetRef<ParticleEffect>();
}

}  // namespace

void BuildGameScene(Engine& engine) {
  ApplyGameSettings(engine);
  PersistentObjects::Ensure(engine);
  GridPrefabs::RegisterBomb(engine);
  ScreenPrefabs::Register(engine);

  const Vec2 screen = engine.screenSize();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 9.0f / 16.0f;
  const View view{aspect * kOrthographicSize, kOrthographicSize};

  // The theme applies the skin before the controller draws the first cells.
  GameObject& camera = Object(engine, "Main Camera", nullptr, {0, 0, -10});
  camera.AddComponent<Camera>().orthographicSize = kOrthographicSize;
  camera.AddComponent<MainCameraController>();
  camera.AddComponent<ThemeModeController>();

  Board& board = BuildBoard(engine);
  BlockList& tray = BuildTray(engine, view);
  GameObject& object = engine.CreateObject("GameController");
  auto& controller = object.AddComponent<GameController>();
  controller.board = board.gameObject().GetRef<Board>();
  controller.blockList = tray.gameObject().GetRef<BlockList>();
  board.blockList = controller.blockList;
  tray.board = controller.board;
  BuildInterface(engine, controller, view);
  BuildMagicHat(engine, controller, view);
}

}  // namespace gridfall
