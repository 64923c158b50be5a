// Builds the mode choice, the skin choice and the two-page magic hat help.
#include "scenes/MenuPrefabs.h"

#include <string>
#include <vector>

#include "art/ArtPaths.h"
#include "art/SkinPalettes.h"
#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasMagicHatTutorial.h"
#include "presentation/screens/CanvasNewGame.h"
#include "presentation/screens/CanvasSelectSkin.h"
#include "scenes/SceneKit.h"

namespace gridfall {

namespace {

using SceneKit::IconButton;
using SceneKit::Label;
using SceneKit::TextButton;

constexpr Color kMuted{0.75f, 0.77f, 0.85f, 1};

// Makes a button with two lines of text: TextButton supplies the title, which is then raised and
// resized to make room for the detail beneath it. The button is 130 high, so its face runs from
// -65 to 65, with the title at 16 and the detail at -38.
void ModeButton(Engine& engine, GameObject& card, const std::string& name, float y, Color color,
                const std::string& title, const std::string& detail, std::function<void()> action) {
  GameObject& button = TextButton(engine, card, name, {0, y}, color, title, std::move(action), {.size = {400, 130}});
  // Relies on TextButton naming its label after the button with " Text" added. The result is used
  // without a test, so a change to that naming must be made here too.
  TextLabel& text = *button.FindChild(name + " Text")->GetComponent<TextLabel>();
  text.gameObject().setLocalPosition({0, 16, 0});
  text.fontSize = 56;
  Label(engine, button, name + " Detail", {0, -38}, 27, detail, {.width = 380});
}

GameObject& BuildNewGame(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = SceneKit::MakeScreen<CanvasNewGame>(engine, parent, "CanvasNewGame", card, {.cardSize = {480, 860}});
  // The screen reports the chosen mode through this callback. It is stored in a static member of
  // GameController, so the choice does not depend on this screen staying alive.
  screen.setCurrentMode = [](GameMode mode) { GameController::gameMode = mode; };
  Label(engine, *card, "Title", {0, 360}, 66, "New Game");
  const Ref<CanvasNewGame> self = screen.gameObject().GetRef<CanvasNewGame>();
  // The four modes step down by 145 from y = 230 to -205. With buttons 130 high that leaves gaps
  // of 15, and the lowest ends at -270, above the close button, whose top is at -300.
  ModeButton(engine, *card, "ButtonClassic", 230, SceneKit::kPlay, "Classic", "nine shapes", [self] {
    if (self) self->ButtonClassic();
  });
  ModeButton(engine, *card, "ButtonBombMode", 85, {0.85f, 0.3f, 0.25f, 1}, "Bomb", "clear the bombs in time", [self] {
    if (self) self->ButtonBombMode();
  });
  ModeButton(engine, *card, "ButtonHardMode", -60, {0.45f, 0.3f, 0.75f, 1}, "Hard", "29 shapes", [self] {
    if (self) self->ButtonHardMode();
  });
  ModeButton(engine, *card, "ButtonDaily", -205, {0.1f, 0.42f, 0.55f, 1}, "Daily", "today's deal, one try", [self] {
    if (self) self->ButtonDaily();
  });
  // Closing without a choice: the menu stays.
  IconButton(engine, *card, "ButtonClose", {0, -345}, 90, art::kCloseIcon, [self] {
    if (self) self->HidePanelMain();
  });
  return screen.gameObject();
}

// A skin button shows four of that skin's own cells.
GameObject& SkinButton(Engine& engine, GameObject& card, int skin, Vec2 at, const Ref<CanvasSelectSkin>& self) {
  // The frame is drawn at order 1 and its cells at 3, which leaves order 4 for the highlight that
  // BuildSelectSkin lays over both.
  GameObject& button = SceneKit::Panel(engine, card, "ButtonSkin" + std::to_string(skin), at, {170, 170}, art::kPanel,
                                       {0.24f, 0.25f, 0.33f, 1}, 1);
  // The skin index is captured by value, so each button passes its own number to ButtonSelect.
  SceneKit::MakeButton(button, [self, skin] {
    if (self) self->ButtonSelect(skin);
  });
  // Cells of 68 set 72 apart leave a gap of 4. They reach 36 + 34 = 70 from the centre, inside the
  // frame's half width of 85.
  const Vec2 places[4] = {{-36, 36}, {36, 36}, {-36, -36}, {36, -36}};
  const int colours[4] = {0, 2, 4, 5};
  for (int i = 0; i < 4; ++i) {
    GameObject& cell = SceneKit::Object(engine, "Cell" + std::to_string(i), &button, {places[i].x, places[i].y, 0});
    SceneKit::Picture(engine, cell, {68, 68}, art::SkinCellPath(skin, colours[i]).c_str(), Color::White(),
                      SceneKit::kLayer, 3);
  }
  return button;
}

GameObject& BuildSelectSkin(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen =
      SceneKit::MakeScreen<CanvasSelectSkin>(engine, parent, "CanvasSelectSkin", card, {.cardSize = {500, 900}});
  Label(engine, *card, "Title", {0, 390}, 66, "Skins");
  const Ref<CanvasSelectSkin> self = screen.gameObject().GetRef<CanvasSelectSkin>();
  // Two columns, filled left to right. Skin 3 is odd, so x = 105, and 3 / 2 is 1 in whole numbers,
  // so y = 245 - 205 = 40. The division has to stay an integer one for both skins of a pair to
  // share a row.
  for (int skin = 0; skin < art::kSkinCount; ++skin) {
    // The rows leave the back button and the title clear of every frame and of the highlight.
    const Vec2 at{skin % 2 == 0 ? -105.0f : 105.0f, 245.0f - 205.0f * static_cast<float>(skin / 2)};
    // Pushed in skin order, so the position in this list equals the skin index.
    screen.buttons.push_back(SkinButton(engine, *card, skin, at, self).handle());
  }
  // One ring serves all the skins. At 200 across it stands 15 out from each side of a 170 button.
  // It is created at the card's centre, not over a particular skin, and handed to the screen as
  // imageLight.
  GameObject& light = SceneKit::Panel(engine, *card, "ImageLight", {0, 0}, {200, 200}, art::kRing, Color::White(), 4);
  screen.imageLight = light.GetRef<Image>();
  IconButton(engine, *card, "ButtonBack", {0, -365}, 100, art::kBackIcon, [self] {
    if (self) self->ButtonBack();
  });
  return screen.gameObject();
}

// One page of the help: a few short lines under one object, shown or hidden together.
GameObject& Page(Engine& engine, GameObject& card, const std::string& name, const std::vector<std::string>& lines) {
  // The lines belong to this object, so switching it on or off takes the whole page with it.
  GameObject& page = SceneKit::Object(engine, name, &card, {0, -40, 0});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines start at y = 60 and drop by 56: 60, 4, -52, -108. With the page itself at -40, the
    // fourth lies at -148 on the card. A fifth would land at -204, on top of the page number at
    // -200.
    TextLabel& line =
        Label(engine, page, name + " Line" + std::to_string(i), {0, 60 - 56.0f * i}, 38, lines[i], {.width = 460});
    line.color = kMuted;
  }
  return page;
}

GameObject& BuildMagicHatTutorial(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = SceneKit::MakeScreen<CanvasMagicHatTutorial>(engine, parent, "CanvasMagicHatTutorial", card,
                                                              {.cardSize = {500, 720}});
  Label(engine, *card, "Title", {0, 285}, 64, "Magic Hat");
  SceneKit::Panel(engine, *card, "Hat", {0, 150}, {150, 150}, art::kMagicHat, Color::White(), 2);
  screen.textContent1 =
      Page(engine, *card, "TextContent1",
           {"Drop a piece on the", "hat: it turns into a", "single cell that fits", "almost anywhere."})
          .handle();
  GameObject& second = Page(engine, *card, "TextContent2",
                            {"You start with three", "hats, and earn one", "more at every", "thousand points."});
  // The help opens on the first page, matching the "1/2" and "Next" texts set below. Both pages
  // occupy the same place, so showing them together would overprint their lines.
  second.SetActive(false);
  screen.textContent2 = second.handle();
  TextLabel& pageLabel = Label(engine, *card, "TextPage", {0, -200}, 36, "1/2");
  pageLabel.color = kMuted;
  screen.textPage = pageLabel.gameObject().GetRef<TextLabel>();
  const Ref<CanvasMagicHatTutorial> self = screen.gameObject().GetRef<CanvasMagicHatTutorial>();
  GameObject& next = TextButton(engine, *card, "ButtonNextPage", {0, -285}, SceneKit::kPrimary, "Next",
                                [self] {
                                  if (self) self->ButtonNextPage();
                                },
                                {.size = {300, 100}});
  // Finds the label by the same " Text" naming that ModeButton relies on; renaming the button
  // means changing this string as well.
  screen.textNext = next.FindChild("ButtonNextPage Text")->GetRef<TextLabel>();
  // The help closes from either page: its cross, or a tap beside the card.
  const auto close = [self] {
    if (self) self->ButtonClose();
  };
  IconButton(engine, *card, "ButtonClose", {200, 305}, 70, art::kCloseIcon, close);
  // MakeScreen provides the dimmed area behind the card as panelBgr. If that handle is empty this
  // step is skipped, and the cross still closes the help.
  if (GameObject* dim = screen.panelBgr.get()) SceneKit::OnClick(*dim, close);
  return screen.gameObject();
}

}  // namespace

// Stores the builder functions under their resource names and creates no screen yet. Each builder
// must keep the form that takes an engine and a parent and returns the new object.
void MenuPrefabs::Register(Engine& engine) {
  engine.resources().AddPrefab(Prefabs::kCanvasNewGame, BuildNewGame);
  engine.resources().AddPrefab(Prefabs::kCanvasSelectSkin, BuildSelectSkin);
  engine.resources().AddPrefab(Prefabs::kCanvasMagicHatTutorial, BuildMagicHatTutorial);
}

}  // namespace gridfall
