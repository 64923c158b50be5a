// Builds "GameScene" for the current screen: the board in the middle, the tray below it, the score
// panel with the magic hat across the top, and the controller that wires them together.
#include "scenes/GameScene.h"

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "art/IconPainter.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/LayoutRules.h"
#include "grid/MagicHatLook.h"
#include "grid/ModeBand.h"
#include "platform/BoxArea.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Rectangle.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/MainCameraController.h"
#include "presentation/SoundButton.h"
#include "presentation/ThemeModeController.h"
#include "presentation/ThemeTint.h"
#include "scenes/GameSettings.h"
#include "scenes/GridPrefabs.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ScreenPrefabs.h"
#include "scenes/ServicePrefabs.h"
#include "services/HouseBanner.h"

namespace gridfall {

namespace {

constexpr float kOrthographicSize = 5;
constexpr float kTopPanelHeight = 200;  // canvas units
constexpr float kBannerHeight = 150;
// The board background in its own units, with the cells laid out at a pitch of 100.
constexpr float kBoardBackgroundSize = art::IconPainter::kBoardUnits;
constexpr float kCellPitch = art::IconPainter::kCellPitchUnits;
constexpr float kCellSize = 92;
constexpr Color kPanelColour{0.5f, 0.52f, 0.62f, 0.16f};
constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Color kOrange{1.0f, 0.52f, 0.22f, 1};
constexpr Color kMuted{0.66f, 0.68f, 0.76f, 1};
// By day the same roles in darker inks, for 4.5:1 on the light panels.
constexpr Color kGoldDay{0.55f, 0.33f, 0.0f, 1};
constexpr Color kMutedDay{0.3f, 0.32f, 0.4f, 1};
constexpr Color kModeNight{0.98f, 0.72f, 0.35f, 1};
constexpr Color kModeDay{0.6f, 0.3f, 0.04f, 1};
// The top panel and the bottom band: opaque, so the labels on them are read against a known colour.
constexpr Color kPanelNight{0.19f, 0.2f, 0.25f, 1};
constexpr Color kPanelDay{0.93f, 0.935f, 0.955f, 1};
// Canvas units left and right of the score for the hat and the buttons.
constexpr float kSideColumn = 115;
constexpr float kHatSize = 0.9f;

struct View {
  float halfWidth;
  float halfHeight;
};

using SceneKit::Gradient;
using SceneKit::IconButton;
using SceneKit::Label;
using SceneKit::Object;
using SceneKit::Picture;
using SceneKit::Sprite;

Board& BuildBoard(Engine& engine) {
  GameObject& object = Object(engine, "Board", nullptr, {});
  auto& board = object.AddComponent<Board>();
  GameObject& background = Object(engine, "BoardBackground", &object, {});
  Picture(engine, background, {kBoardBackgroundSize, kBoardBackgroundSize}, art::kBoardBackground, Color::White(),
          "Board");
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
  board.spriteLineGlow = engine.resources().LoadSprite(art::kLineGlow);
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
    GameObject& background =
        Object(engine, "SlotBackground" + std::to_string(slot), &object, {x, 0, 0}, kBannerHeight / 100);
    background.AddComponent<Rectangle>().setSize(1, 1);
    Sprite(engine, background, art::kPanel, "Background", 0, kPanelColour);
    tray.listBlockBgr[slot] = background.handle();
  }
  return tray;
}

// The house banner fills the bottom band while the banner flag is on, in place of the mode band.
void BuildHouseBanner(Engine& engine, GameObject& band, float width) {
  GameObject& content = Object(engine, "HouseBanner", &band, {});
  Picture(engine, content, {width - 24, kBannerHeight - 24}, art::kPanel, SceneKit::kSecondary, "Default", 1);
  Label(engine, content, "HouseBannerText", {0, 0}, 30, "Falling blocks: the other game.\nFind it in the main menu!",
        {.width = width - 60, .height = kBannerHeight - 40, .layer = "Default", .order = 2});
  auto& banner = band.AddComponent<HouseBanner>();
  banner.content = content.handle();
  banner.advert = "Falling blocks";
  if (GameObject* modeBand = band.FindChild("ModeBand")) banner.replaces = modeBand->handle();
}

// A colour by day and one by night on the object's label, image or sprite.
void Themed(GameObject& object, Color day, Color night);

// Until the house banner takes the bottom band, it names the mode and its best score.
void BuildModeBand(GameObject& banner, const Ref<TextLabel>& bestScore) {
  Engine& engine = banner.engine();
  GameObject& band = Object(engine, "ModeBand", &banner, {});
  GameObject& mode = Label(engine, band, "TextMode", {0, 24}, 48, "",
                           {.width = 460, .height = 56, .color = kModeNight, .layer = "Default", .order = 2})
                         .gameObject();
  Themed(mode, kModeDay, kModeNight);
  GameObject& best = Label(engine, band, "TextModeBest", {0, -30}, 34, "",
                           {.width = 460, .height = 44, .color = kMuted, .layer = "Default", .order = 2})
                         .gameObject();
  Themed(best, kMutedDay, kMuted);
  auto& component = band.AddComponent<ModeBand>();
  component.textMode = mode.GetRef<TextLabel>();
  component.textBest = best.GetRef<TextLabel>();
  component.source = bestScore;
}

// A colour by day and one by night on the object's label, image or sprite.
void Themed(GameObject& object, Color day, Color night) {
  auto& tint = object.AddComponent<ThemeTint>();
  tint.day = day;
  tint.night = night;
}

// The top panel, from the left: the magic hat with its count below it, the score with the best
// score under it, the pause and skin buttons. The hat award rises from the score and must stay on
// screen: the score sits low enough for that (see the award panel below).
void BuildInterface(Engine& engine, GameController& controller, View view) {
  GameObject& canvas = Object(engine, "CanvasMain", nullptr, {}, 0.01f);
  controller.canvasMain = Ref<Rectangle>(canvas.handle(), &canvas.AddComponent<Rectangle>());
  canvas.AddComponent<SoundButton>();  // the pause and skin buttons click
  const float top = view.halfHeight * 100, right = view.halfWidth * 100, width = right * 2;

  GameObject& panel = Object(engine, "PanelMainMenu", &canvas, {0, top - kTopPanelHeight / 2, 0});
  Picture(engine, panel, {width, kTopPanelHeight}, art::kWhite, Color::White(), "Default");
  Themed(panel, kPanelDay, kPanelNight);
  controller.panelMainMenu = panel.GetRef<Rectangle>();
  GameObject& banner = Object(engine, "PanelBanner", &canvas, {0, -top + kBannerHeight / 2, 0});
  Picture(engine, banner, {width, kBannerHeight}, art::kWhite, Color::White(), "Default");
  Themed(banner, kPanelDay, kPanelNight);
  controller.panelBanner = banner.GetRef<Rectangle>();

  // Between the hat's column and the buttons' column, whatever the score's length.
  const float scoreWidth = 2 * (right - kSideColumn);
  TextLabel& scoreLabel = Label(engine, canvas, "TextPointsScored", {0, top - 104}, 92, "0",
                                {.width = scoreWidth, .height = 100, .layer = "Default", .order = 0});
  GameObject& score = scoreLabel.gameObject();
  Gradient(scoreLabel, kGold, kOrange);
  Themed(score, {0.85f, 0.5f, 0.25f, 1}, Color::White());
  controller.textPointsScored = score.GetRef<TextLabel>();

  GameObject& star = Object(engine, "BestScoreStar", &canvas, {-52, top - 176, 0});
  Picture(engine, star, {34, 34}, art::kStar, kGold, "Default", 2);
  TextLabel& bestLabel = Label(engine, canvas, "TextBestScore", {56, top - 176}, 34, "",
                               {.width = 170, .height = 40, .color = kMuted, .layer = "Default", .order = 0});
  bestLabel.alignment = TextAlignment::Left;
  GameObject& best = bestLabel.gameObject();
  Themed(best, kMutedDay, kMuted);
  controller.textBestScore = best.GetRef<TextLabel>();
  BuildModeBand(banner, controller.textBestScore);
  // A Bomb game keeps its band: the player sees it is Bomb mode before the first bomb arms.
  if (EffectiveMode(GameController::gameMode) != GameMode::Bomb) BuildHouseBanner(engine, banner, width);

  GameController* self = &controller;
  const Ref<GameController> ref(controller.gameObject().handle(), self);
  IconButton(
      engine, canvas, "ButtonPause", {right - 56, top - 56}, 84, art::kPauseIcon,
      [ref] {
        // Only a game in play can be paused: not during an explosion, nor twice.
        if (ref && ref->gameState == GameState::Playing) ref->PauseGame();
      },
      "Default");
  IconButton(
      engine, canvas, "ButtonSkin", {right - 56, top - 146}, 64, art::kSkinIcon,
      [ref] {
        if (ref) ref->ChangeToNextSkin();
      },
      "Default");

  GameObject& hats = Label(engine, canvas, "TextNumMagicHat", {0, 0}, 40, "",
                           {.width = 90, .height = 44, .color = kGold, .layer = "Default", .order = 3})
                         .gameObject();
  Themed(hats, kGoldDay, kGold);
  controller.textNumMagicHat = hats.GetRef<TextLabel>();

  TextLabel& pointsAddLabel = Label(engine, canvas, "TextPointsAdd", {0, 0}, 84, "",
                                    {.width = 300, .height = 100, .layer = "Effects", .order = 0});
  Gradient(pointsAddLabel, {1, 1, 1, 1}, kGold);
  GameObject& pointsAdd = pointsAddLabel.gameObject();
  pointsAdd.SetActive(false);
  controller.textPointsAdd = pointsAdd.GetRef<TextLabel>();

  // Placed at the score raised by 0.6 of its height: 60 above a score 104 down, so its top edge,
  // 35 above its middle, stays under the top of the view even as its elastic entry overshoots.
  GameObject& award = Object(engine, "PanelNumHatAdd", &canvas, {});
  Picture(engine, award, {140, 70}, art::kPanel, {0.2f, 0.2f, 0.3f, 0.92f}, "Effects");
  GameObject& awardHat = Object(engine, "HatIcon", &award, {-32, 0, 0});
  Picture(engine, awardHat, {48, 48}, art::kMagicHat, Color::White(), "Effects", 1);
  GameObject& awardText = Label(engine, award, "TextNumHatAdd", {30, 0}, 46, "+1",
                                {.width = 64, .height = 56, .color = kGold, .layer = "Effects", .order = 2})
                              .gameObject();
  award.SetActive(false);
  controller.panelNumHatAdd = award.handle();
  controller.textNumHatAdd = awardText.GetRef<TextLabel>();
}

// The magic hat sits at the top left of the top panel, its count under it.
void BuildMagicHat(Engine& engine, GameController& controller, View view) {
  const Vec3 hatAt{-view.halfWidth + kSideColumn / 100 * 0.6f, view.halfHeight - 0.86f, 0};
  controller.magicHatPos = Object(engine, "MagicHatPos", nullptr, hatAt).handle();
  controller.hatPosition = Object(engine, "HatPosition", nullptr, hatAt + Vec3{0, -0.74f, 0}).handle();

  GameObject& hat = Object(engine, "MagicHat", nullptr, {});
  GameObject& halo = Object(engine, "HatHalo", &hat, {0, 0.02f, 0}, 1.35f);
  Sprite(engine, halo, art::kShadow, "Default", 4, {1.0f, 0.86f, 0.35f, 1});
  halo.SetActive(false);
  GameObject& sprite = Object(engine, "HatSprite", &hat, {}, kHatSize);
  Sprite(engine, sprite, art::kMagicHat, "Default", 5);
  GameObject& bounds = Object(engine, "HatBounds", &hat, {});
  bounds.AddComponent<BoxArea>().size = {1.0f, 1.0f};
  GameObject& wandParent = Object(engine, "MagicWandParent", &hat, {0.28f, 0.05f, 0});
  GameObject& wand = Object(engine, "MagicWand", &wandParent, {0.1f, 0.28f, 0}, 0.55f);
  Sprite(engine, wand, art::kMagicWand, "Default", 6);
  GameObject& sparkle = Object(engine, "ParticleMagicHatApply", &hat, {0, 0.1f, 0});
  auto& effect = sparkle.AddComponent<ParticleEffect>();
  effect.count = 18;
  effect.duration = 0.8f;
  effect.speed = 2.2f;
  effect.particleSize = 0.12f;
  effect.color = kGold;
  auto& look = hat.AddComponent<MagicHatLook>();
  look.hatSprite = sprite.handle();
  look.halo = halo.handle();
  look.wand = wand.handle();
  look.restingScale = kHatSize;
  controller.hatLook = hat.GetRef<MagicHatLook>();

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
  ServicePrefabs::Register(engine);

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
