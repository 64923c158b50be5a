// Builds the falling-block game-over screen: a dimmed view, a card with the title, the final score
// and the restart and home buttons.
#include "scenes/TumbleScreenPrefabs.h"

#include "art/ArtPaths.h"
#include "platform/Engine.h"
#include "platform/TextLabel.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGameOverTumble.h"
#include "scenes/SceneKit.h"

namespace gridfall {

namespace {

using SceneKit::Label;

// Builds the game-over screen when its registered template is asked for, and returns the screen's
// root object. Labels and buttons are laid out on a card, the two score labels are handed to the
// screen component to fill in later, and the buttons call back into that component.
GameObject& BuildGameOverTumble(Engine& engine, GameObject* parent) {
  // MakeScreen fills this pointer in, so nothing may be placed on the card before that call.
  GameObject* card = nullptr;
  auto& screen = SceneKit::MakeScreen<CanvasGameOverTumble>(engine, parent, "CanvasGameOverTumble", card,
                                                            {.cardSize = {480, 700}});
  Label(engine, *card, "Title", {0, 250}, 76, "GAME OVER");
  Label(engine, *card, "ScoreCaption", {0, 150}, 44, "Score");
  TextLabel& points = Label(engine, *card, "FinalPoints", {0, 60}, 110, "0");
  SceneKit::Gradient(points, {1.0f, 0.86f, 0.4f, 1}, {1.0f, 0.5f, 0.2f, 1});
  screen.textFinalPoints = points.gameObject().GetRef<TextLabel>();
  screen.textBestScore = Label(engine, *card, "BestScore", {0, -15}, 40, "").gameObject().GetRef<TextLabel>();
  // The buttons hold a Ref and test it before use, so a click that comes after the screen has gone
  // does nothing.
  const Ref<CanvasGameOverTumble> self = screen.gameObject().GetRef<CanvasGameOverTumble>();
  SceneKit::TextButton(engine, *card, "ButtonRestart", {0, -110}, SceneKit::kPrimary, "Restart", [self] {
    if (self) self->RestartGame();
  });
  SceneKit::IconButton(engine, *card, "ButtonHome", {0, -250}, 110, art::kHomeIcon, [self] {
    if (self) self->BackToHome();
  });
  return screen.gameObject();
}

}  // namespace

void TumbleScreenPrefabs::Register(Engine& engine) {
  // This stores the builder under its name; no screen is created yet.
  engine.resources().AddPrefab(Prefabs::kCanvasGameOverTumble, BuildGameOverTumble);
}

}  // namespace gridfall
