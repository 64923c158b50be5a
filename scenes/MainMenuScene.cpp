// Builds "MainMenuScene": camera and theme, a backdrop fitted to the view, a snow burst, the animated
// logo, and the menu's buttons.
#include "scenes/MainMenuScene.h"

#include <string>

#include "art/ArtPaths.h"
#include "grid/GameController.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/BackgroundResize.h"
#include "presentation/MainCameraController.h"
#include "presentation/ParticleSnowExplosion.h"
#include "presentation/ThemeModeController.h"
#include "presentation/ThemeTint.h"
#include "presentation/screens/CanvasLogo.h"
#include "presentation/screens/CanvasMainMenu.h"
#include "scenes/GameSettings.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ScreenPrefabs.h"

namespace gridfall {

namespace {

// Half the height of the view in scene units, so the view is 10 units tall. The camera and the
// canvas size in BuildMenu both take it from here, and must agree for the menu to fill the screen.
constexpr float kOrthographicSize = 5;
constexpr const char* kLayer = "UI";

using SceneKit::IconButton;
using SceneKit::TextButton;

void BuildBackdrop(Engine& engine) {
  // A soft glow, not an opaque picture, so that the day or night colour of the camera shows.
  GameObject& backdrop = SceneKit::Object(engine, "Background", nullptr, {0, 0, 0});
  SceneKit::Picture(engine, backdrop, {9, 16}, art::kShadow, {0.55f, 0.6f, 1.0f, 0.35f}, "Background");
  backdrop.AddComponent<BackgroundResize>();

  GameObject& snow = SceneKit::Object(engine, "ParticleSnowExplosion", nullptr, {0, 2.6f, 0});
  auto& effect = snow.AddComponent<ParticleEffect>();
  effect.count = 40;
  effect.duration = 1.6f;
  effect.speed = 2.6f;
  effect.particleSize = 0.1f;
  effect.color = {1, 1, 1, 0.9f};
  effect.playOnAwake = true;
  snow.AddComponent<ParticleSnowExplosion>();
}

// Builds the logo's pictures and hands their handles to CanvasLogo. The last number given to each
// picture is its drawing order: halo 0, blocks 2, crown 3, title 4, so the title stays in front
// where they overlap.
void BuildLogo(Engine& engine, GameObject& panel) {
  GameObject& logo = SceneKit::Object(engine, "CanvasLogo", &panel, {0, 300, 0});
  auto& component = logo.AddComponent<CanvasLogo>();
  GameObject& halo = SceneKit::Object(engine, "ImgHalo", &logo, {0, 10, 0});
  SceneKit::Picture(engine, halo, {430, 430}, art::kHalo, Color::White(), kLayer, 0);
  component.imgHalo = halo.handle();
  // Colour indices within skin 0. The logo keeps these cells whichever skin the player has chosen.
  const int colours[4] = {0, 2, 3, 5};
  for (int i = 0; i < 4; ++i) {
    // The blocks sit at x = -135, -45, 45 and 135, centred on the logo. At 82 wide and 90 apart
    // they leave gaps of 8.
    GameObject& block = SceneKit::Object(engine, "ImgBlock" + std::to_string(i), &logo, {-135.0f + 90.0f * i, 40, 0});
    SceneKit::Picture(engine, block, {82, 82}, art::SkinCellPath(0, colours[i]).c_str(), Color::White(), kLayer, 2);
    component.imgBlocks.push_back(block.handle());
  }
  GameObject& crown = SceneKit::Object(engine, "ImgCrown", &logo, {0, 130, 0});
  SceneKit::Picture(engine, crown, {130, 90}, art::kCrown, Color::White(), kLayer, 3);
  component.imgCrown = crown.handle();
  TextLabel& label = SceneKit::Label(engine, logo, "Title", {0, -60}, 104, "Gridfall",
                                     {.width = 520, .height = 120, .layer = kLayer, .order = 4});
  auto& tint = label.gameObject().AddComponent<ThemeTint>();
  tint.day = SceneKit::kLogoDay;
  tint.night = SceneKit::kLogoNight;
}

// The handlers copy the Ref instead of holding a reference to it: BuildMenu passes a temporary
// that is gone long before a button is pressed. Each handler tests its copy first, so a press with
// an empty Ref does nothing.
void BuildButtons(Engine& engine, GameObject& panel, const Ref<CanvasMainMenu>& menu) {
  TextButton(engine, panel, "ButtonPlay", {0, 60}, SceneKit::kPlay, "Play",
             [menu] {
               if (menu) menu->ButtonPlay();
             },
             {.size = {400, 130}});
  TextButton(engine, panel, "ButtonPlayTumble", {0, -100}, {0.2f, 0.5f, 0.9f, 1}, "Falling Blocks",
             [menu] {
               if (menu) menu->ButtonPlayTumble();
             },
             {.size = {400, 120}});
  // The smaller controls are pictures: a trophy, the skins, a star to rate, the sun and the moon.
  struct Icon {
    const char* name;
    const char* sprite;
    void (CanvasMainMenu::*action)();
  };
  // Each row ties a picture to the member function it calls. A further icon needs a row here, and
  // the array size, the loop bound and the spacing changed with it.
  const Icon icons[4] = {{"ButtonLeader", art::kTrophyIcon, &CanvasMainMenu::ButtonLeader},
                         {"ButtonSettings", art::kSkinIcon, &CanvasMainMenu::ButtonSettings},
                         {"ButtonRate", art::kRateIcon, &CanvasMainMenu::ButtonRate},
                         {"ButtonToogleDayNight", art::kDayNightIcon, &CanvasMainMenu::ButtonToogleDayNight}};
  for (int i = 0; i < 4; ++i) {
    // Copied out because the handler outlives this local table.
    const auto action = icons[i].action;
    // The centres fall at x = -186, -62, 62 and 186, so icons 104 wide stand 20 apart.
    IconButton(engine, panel, icons[i].name, {-186.0f + 124.0f * i, -290}, 104, icons[i].sprite, [menu, action] {
      if (menu) (menu.get()->*action)();
    });
  }
}

void BuildMenu(Engine& engine) {
  GameObject* backdrop = nullptr;
  // The camera registers only once the scene is built, so the view comes from the screen here.
  const Vec2 screen = engine.screenSize();
  // Falls back to a 9:16 portrait shape when the screen reports no height, which also avoids
  // dividing by zero.
  const float aspect = screen.y > 0 ? screen.x / screen.y : 9.0f / 16.0f;
  const Vec3 centre{0, 0, 0};
  // The visible area in scene units. A 9:16 screen gives 0.5625 * 10 = 5.625 wide by 10 high.
  const Vec2 size{aspect * 2 * kOrthographicSize, 2 * kOrthographicSize};
  GameObject& root = SceneKit::Canvas(engine, nullptr, "CanvasMainMenu", backdrop, 0, &centre, &size);
  // Read back from the canvas's own rectangle, so the panel is sized in canvas units and not in
  // the scene units of size.
  const Vec2 view = {root.rectangle()->width(), root.rectangle()->height()};
  GameObject& panel = SceneKit::Object(engine, "PanelMain", &root, {0, 0, 0});
  panel.AddComponent<Rectangle>().setSize(view.x, view.y);
  auto& menu = root.AddComponent<CanvasMainMenu>();
  menu.panelBgr = backdrop->handle();
  menu.panelMain = panel.handle();
  BuildLogo(engine, panel);
  // The Ref is taken after CanvasMainMenu has been added to root above; asked for sooner, there
  // would be no such component to refer to.
  BuildButtons(engine, panel, root.GetRef<CanvasMainMenu>());
  // The menu lies under every screen opened over it.
  SceneKit::MoveToLayer(root, kLayer);
}

}  // namespace

// The settings come first because the objects built below name drawing layers that
// ApplyGameSettings defines. The screen templates are registered before the menu whose buttons are
// built last.
void BuildMainMenuScene(Engine& engine) {
  ApplyGameSettings(engine);
  PersistentObjects::Ensure(engine);
  ScreenPrefabs::Register(engine);
  // A game started from here is a player's: the first one shows the magic hat's help.
  GameController::offerMagicHatTutorial = true;

  // The camera stands back at z = -10, while the backdrop and the menu lie at z = 0.
  GameObject& camera = SceneKit::Object(engine, "Main Camera", nullptr, {0, 0, -10});
  camera.AddComponent<Camera>().orthographicSize = kOrthographicSize;
  camera.AddComponent<MainCameraController>();
  camera.AddComponent<ThemeModeController>();
  BuildBackdrop(engine);
  BuildMenu(engine);
}

}  // namespace gridfall
