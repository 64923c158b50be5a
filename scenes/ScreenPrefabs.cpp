// Builds the pause and game-over screens: a dimmed view, a card with the title and the score, and buttons.
#include "scenes/ScreenPrefabs.h"

#include <string>

#include "art/ArtPaths.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGameOver.h"
#include "presentation/screens/CanvasPause.h"
#include "scenes/MenuPrefabs.h"
#include "scenes/SceneKit.h"

namespace gridfall {

namespace {

using SceneKit::IconButton;
using SceneKit::Label;
using SceneKit::TextButton;

// The two switches show their state on their own face.
void AddSwitches(Engine& engine, GameObject& card, CanvasPause& screen, Ref<CanvasPause> self) {
  // The screen holds both pictures of each switch, and further down the Image of each face, so it
  // has what it needs to swap them. The faces themselves start with the "on" pictures.
  screen.spriteSoundOn = engine.resources().LoadSprite(art::kSoundOnIcon);
  screen.spriteSoundOff = engine.resources().LoadSprite(art::kSoundOffIcon);
  screen.spriteMusicOn = engine.resources().LoadSprite(art::kMusicOnIcon);
  screen.spriteMusicOff = engine.resources().LoadSprite(art::kMusicOffIcon);
  // The two switches share a row with the pause screen's home button: centres at -150, 0 and 150
  // with a size of 110 leave gaps of 40.
  GameObject& sound = IconButton(engine, card, "ButtonSound", {0, -250}, 110, art::kSoundOnIcon, [self] {
    if (self) self->ToogleSound();
  });
  GameObject& music = IconButton(engine, card, "ButtonMusic", {150, -250}, 110, art::kMusicOnIcon, [self] {
    if (self) self->ToogleMusic();
  });
  screen.buttonToogleSound = sound.GetRef<Button>();
  screen.buttonToogleMusic = music.GetRef<Button>();
  screen.imgButtonToogleSound = sound.GetRef<Image>();
  screen.imgButtonToogleMusic = music.GetRef<Image>();
}

GameObject& BuildPause(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  // MakeScreen fills in `card` through its reference parameter, so the pointer is null before this
  // call and valid for everything placed below.
  auto& screen = SceneKit::MakeScreen<CanvasPause>(engine, parent, "CanvasPause", card, {.cardSize = {480, 760}});
  GameObject& root = screen.gameObject();
  Label(engine, *card, "Title", {0, 290}, 90, "Paused");
  // Label returns a plain reference to the component; the screen keeps a Ref taken from the
  // label's object instead. The text starts empty.
  screen.textScore = Label(engine, *card, "Score", {0, 190}, 54, "").gameObject().GetRef<TextLabel>();
  // Taken once MakeScreen has added the component. Each handler copies this Ref and tests it at
  // the click, so a press does nothing when the Ref no longer holds a screen.
  Ref<CanvasPause> self = root.GetRef<CanvasPause>();
  // Hiding the screen is the resume.
  TextButton(engine, *card, "ButtonResume", {0, 60}, SceneKit::kPrimary, "Resume", [self] {
    if (self) self->HidePanelMain();
  });
  TextButton(engine, *card, "ButtonRestart", {0, -80}, SceneKit::kSecondary, "Restart", [self] {
    if (self) self->RestartGame();
  });
  IconButton(engine, *card, "ButtonHome", {-150, -250}, 110, art::kHomeIcon, [self] {
    if (self) self->BackToHome();
  });
  AddSwitches(engine, *card, screen, self);
  return root;
}

// The message that comes first: why the game ended, on a band across the view.
void AddMessage(Engine& engine, GameObject& root, CanvasGameOver& screen) {
  // Hangs on the root and not on the card, so the screen can show the message and the card
  // separately. Its order of 1 puts it above the dim and the card, both at 0, and the text's
  // default order of 3 puts that above the band.
  GameObject& message =
      SceneKit::Panel(engine, root, "PanelMessage", {0, 0}, {520, 190}, art::kPanel, {0.55f, 0.16f, 0.22f, 0.97f}, 1);
  TextLabel& text = Label(engine, message, "TextMessage", {0, 0}, 54, "NO MORE MOVES", {.width = 500});
  SceneKit::Gradient(text, {1, 1, 1, 1}, {1.0f, 0.8f, 0.6f, 1});
  screen.panelMessage = message.handle();
  screen.textMessage = text.gameObject().GetRef<TextLabel>();
}

GameObject& BuildGameOver(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = SceneKit::MakeScreen<CanvasGameOver>(engine, parent, "CanvasGameOver", card, {.cardSize = {480, 700}});
  GameObject& root = screen.gameObject();
  screen.textTitle = Label(engine, *card, "Title", {0, 250}, 76, "Game Over").gameObject().GetRef<TextLabel>();
  // The caption never changes, so the screen keeps no Ref to it, unlike the title, the points and
  // the best score.
  Label(engine, *card, "ScoreCaption", {0, 150}, 44, "Score");
  TextLabel& points = Label(engine, *card, "FinalPoints", {0, 60}, 110, "0");
  SceneKit::Gradient(points, {1.0f, 0.86f, 0.4f, 1}, {1.0f, 0.5f, 0.2f, 1});
  screen.textFinalPoints = points.gameObject().GetRef<TextLabel>();
  screen.textBestScore = Label(engine, *card, "BestScore", {0, -15}, 40, "").gameObject().GetRef<TextLabel>();
  Ref<CanvasGameOver> self = root.GetRef<CanvasGameOver>();
  TextButton(engine, *card, "ButtonRestart", {0, -110}, SceneKit::kPrimary, "Restart", [self] {
    if (self) self->RestartGame();
  });
  // With a size of 110 at -250 the icon ends at -305, which leaves 45 units to the lower edge of
  // the 700 high card.
  IconButton(engine, *card, "ButtonHome", {0, -250}, 110, art::kHomeIcon, [self] {
    if (self) self->BackToHome();
  });
  AddMessage(engine, root, screen);
  return root;
}

}  // namespace

// Hands the builders over uncalled, each under its resource name, so no screen is built here. The
// menu and help screens are registered along with these, and one call covers them all.
void ScreenPrefabs::Register(Engine& engine) {
  engine.resources().AddPrefab(Prefabs::kCanvasPause, BuildPause);
  engine.resources().AddPrefab(Prefabs::kCanvasGameOver, BuildGameOver);
  MenuPrefabs::Register(engine);
}

}  // namespace gridfall
