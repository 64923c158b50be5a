// Builds the leaderboard screen, the sign-in question and the house interstitial card over the view.
#include "scenes/ServicePrefabs.h"

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "presentation/ThemeTint.h"
#include "records/ModeTable.h"
#include "scenes/SceneKit.h"
#include "services/InterstitialScreen.h"
#include "services/LeaderboardScreen.h"
#include "services/SignInScreen.h"

namespace gridfall {

namespace {

using SceneKit::kPrimary;
using SceneKit::kSecondary;
using SceneKit::Label;

// Lays out three service screens as cards over a dimmed view, each from a builder that Register
// ties to the screen class's own resource path. A builder first lets SceneKit make the canvas,
// card and screen component, then adds labels and buttons and stores Refs to the parts the screen
// changes later. Button handlers hold a Ref to the screen and call its Button methods. Box and
// Face turn a size and an order into SceneKit looks, so that each screen keeps to its own range of
// sorting orders.
constexpr Color kCard{0.16f, 0.17f, 0.24f, 1};
constexpr Color kMuted{0.72f, 0.74f, 0.82f, 1};
// The day colours serve the interstitial alone; the other two screens use the dark card by day and
// night.
constexpr Color kDayCard{0.98f, 0.97f, 0.95f, 1};
constexpr Color kDayMuted{0.3f, 0.31f, 0.38f, 1};

// A label box of `size` in a screen's band of orders.
SceneKit::LabelLook Box(Vec2 size, int order, Color color = Color::White()) {
  // The layer is not set, so labels take the screens' layer from the LabelLook defaults.
  return {.width = size.x, .height = size.y, .color = color, .order = order};
}

// A button face in the band just above `order`, its text filling it; these buttons have no pressed look.
SceneKit::ButtonLook Face(Vec2 size, float fontSize, int order) {
  return {.size = size, .fontSize = fontSize, .order = order + 1, .textOrder = order + 2, .pressedLook = false};
}

// Each screen draws in its own band of orders, so the house card covers a pause screen and the
// sign-in question covers everything.
constexpr int kLeaderboardOrder = 20;
// A screen uses its base for dim and card, the next order for button faces and the one after for
// text: 40, 41 and 42 here. Pause and game over stay within 0 to 3. A new screen needs a base
// whose three orders miss the other bands.
constexpr int kInterstitialOrder = 40;
constexpr int kSignInOrder = 60;

// Makes each row from three labels whose boxes lie side by side: rank from -230 to -170, name from
// -160 to 90 and score from 95 to 225. The alignment within the boxes keeps the columns straight
// for texts of different lengths.
void BuildLeaderboardRows(Engine& engine, GameObject& card, LeaderboardScreen& screen) {
  const int order = kLeaderboardOrder + 2;
  for (int i = 0; i < LeaderboardScreen::kRows; ++i) {
    // Rows go down in steps of 45 with boxes 42 high. The tenth row sits at -230 and ends at -251,
    // just above the legend's box, which starts at -257; an eleventh at -275 would run into it.
    const float y = 175 - i * 45.0f;
    const std::string n = std::to_string(i + 1);
    TextLabel& rank = Label(engine, card, "Rank" + n, {-200, y}, 30, "", Box({60, 42}, order));
    rank.alignment = TextAlignment::Right;
    TextLabel& name = Label(engine, card, "Name" + n, {-35, y}, 30, "", Box({250, 42}, order));
    name.alignment = TextAlignment::Left;
    TextLabel& score = Label(engine, card, "Score" + n, {160, y}, 30, "", Box({130, 42}, order));
    score.alignment = TextAlignment::Right;
    // The three lists grow together, so one index means the same row in each of them.
    screen.rowRanks.push_back(rank.gameObject().GetRef<TextLabel>());
    screen.rowNames.push_back(name.gameObject().GetRef<TextLabel>());
    screen.rowScores.push_back(score.gameObject().GetRef<TextLabel>());
  }
}

GameObject& BuildLeaderboard(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = SceneKit::MakeScreen<LeaderboardScreen>(
      engine, parent, "CanvasLeaderboard", card,
      {.cardSize = {520, 900}, .dimAlpha = 0.7f, .order = kLeaderboardOrder, .card = kCard});
  Ref<LeaderboardScreen> self = screen.gameObject().GetRef<LeaderboardScreen>();
  Label(engine, *card, "Title", {0, 392}, 62, "Leaderboards", Box({480, 80}, kLeaderboardOrder + 2));
  // The mode tabs share the card's width, whatever their number.
  const float tabPitch = 488.0f / ModeTable::kCount;
  // With four modes the pitch would be 122 and the centres -183, -61, 61 and 183, each face 112
  // wide. More modes make the faces narrower, while the font stays at 30.
  for (int tab = 0; tab < ModeTable::kCount; ++tab) {
    GameObject& button = SceneKit::TextButton(
        engine, *card, std::string("Tab") + ModeTable::kModes[tab].name, {-244.0f + tabPitch * (tab + 0.5f), 300},
        kSecondary, ModeTable::kModes[tab].name,
        [self, tab] {
          // The tab number is captured by value and equals the index into kModes; `tabs` is filled
          // in the same order.
          if (self) self->ButtonTab(tab);
        },
        Face({tabPitch - 10, 72}, 30, kLeaderboardOrder));
    screen.tabs.push_back(button.GetRef<Image>());
  }
  // The daily tab's two days: the day's board and the one before (a game may span midnight).
  const char* days[] = {"Today", "Yesterday"};
  for (int day = 0; day < 2; ++day) {
    GameObject& button = SceneKit::TextButton(
        engine, *card, std::string("Day") + days[day], {-95.0f + day * 190.0f, 232}, kSecondary, days[day],
        [self, day] {
          // Day 0 is today at x = -95 and day 1 yesterday at x = 95, so the flag is true for
          // yesterday.
          if (self) self->ButtonDay(day == 1);
        },
        Face({180, 54}, 28, kLeaderboardOrder));
    // Both day buttons start hidden, since they belong to the daily tab alone.
    button.SetActive(false);
    screen.dayTabs.push_back(button.GetRef<Image>());
  }
  BuildLeaderboardRows(engine, *card, screen);
  // The status shares the area of the rows: at 60 it falls between the third row at 85 and the
  // fourth at 40, so it suits a board with no rows to show.
  screen.textStatus = Label(engine, *card, "Status", {0, 60}, 42, "", Box({480, 60}, kLeaderboardOrder + 2, kMuted))
                          .gameObject()
                          .GetRef<TextLabel>();
  screen.textLegend = Label(engine, *card, "Legend", {0, -272}, 24, "", Box({480, 30}, kLeaderboardOrder + 2, kMuted))
                          .gameObject()
                          .GetRef<TextLabel>();
  screen.textFooter = Label(engine, *card, "Footer", {0, -318}, 32, "", Box({480, 44}, kLeaderboardOrder + 2, kMuted))
                          .gameObject()
                          .GetRef<TextLabel>();
  SceneKit::TextButton(
      engine, *card, "ButtonClose", {0, -395}, kPrimary, "Close",
      [self] {
        if (self) self->ButtonClose();
      },
      Face({300, 80}, 46, kLeaderboardOrder));
  return screen.gameObject();
}

GameObject& BuildSignIn(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = SceneKit::MakeScreen<SignInScreen>(
      engine, parent, "CanvasSignIn", card,
      {.cardSize = {500, 600}, .dimAlpha = 0.6f, .order = kSignInOrder, .card = kCard});
  Ref<SignInScreen> self = screen.gameObject().GetRef<SignInScreen>();
  const int order = kSignInOrder + 2;
  Label(engine, *card, "Title", {0, 220}, 64, "Play online?", Box({460, 80}, order));
  // The text breaks into two lines, so its box is 100 high; the default height would be one line
  // of 44.2.
  Label(engine, *card, "Body", {0, 105}, 34, "Your best scores go to\nthe online leaderboards.",
        Box({460, 100}, order, kMuted));
  // Starts empty and is kept in the screen, unlike the title and body, whose texts are fixed.
  screen.textName =
      Label(engine, *card, "Name", {0, 10}, 34, "", Box({460, 50}, order)).gameObject().GetRef<TextLabel>();
  SceneKit::TextButton(
      engine, *card, "ButtonSignIn", {0, -110}, kPrimary, "Sign in",
      [self] {
        if (self) self->ButtonSignIn();
      },
      Face({380, 110}, 56, kSignInOrder));
  // Two faces 110 high with centres 125 apart leave a gap of 15, and the lower one ends at -290,
  // 10 units inside the card.
  SceneKit::TextButton(
      engine, *card, "ButtonNotNow", {0, -235}, kSecondary, "Not now",
      [self] {
        if (self) self->ButtonNotNow();
      },
      Face({380, 110}, 56, kSignInOrder));
  return screen.gameObject();
}

// One colour by day and another by night on the object's picture or label.
void Themed(GameObject& object, Color day, Color night) {
  auto& tint = object.AddComponent<ThemeTint>();
  tint.day = day;
  tint.night = night;
}

GameObject& BuildInterstitial(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = SceneKit::MakeScreen<InterstitialScreen>(
      engine, parent, "CanvasInterstitial", card,
      {.cardSize = {500, 800}, .dimAlpha = 0.92f, .order = kInterstitialOrder, .card = kCard});
  Ref<InterstitialScreen> self = screen.gameObject().GetRef<InterstitialScreen>();
  // The card follows the theme: a light card on a light dim by day, the dark one at night.
  Themed(*card, kDayCard, kCard);
  // MakeScreen keeps the dim to itself and passes it on as `panelBgr`, so the builder reaches it
  // through that handle and tests it before use.
  if (GameObject* dim = screen.panelBgr.get()) Themed(*dim, {0.93f, 0.93f, 0.95f, 1}, Color::Black());
  const int order = kInterstitialOrder + 2;
  Themed(Label(engine, *card, "Tag", {0, 345}, 28, "Advert", Box({200, 40}, order, kMuted)).gameObject(), kDayMuted,
         kMuted);
  screen.textHeadline =
      Label(engine, *card, "Headline", {0, 260}, 56, "", Box({470, 80}, order)).gameObject().GetRef<TextLabel>();
  // The label's Ref must be set before this line, which goes through it to reach the object.
  Themed(screen.textHeadline->gameObject(), kPrimary, {1.0f, 0.8f, 0.35f, 1});
  // The emblem gets no day and night colours, unlike the card and the texts around it; it starts
  // as a plain white picture 200 units square.
  GameObject& emblem = SceneKit::Object(engine, "Emblem", card, {0, 70, 0});
  SceneKit::Picture(engine, emblem, {200, 200}, art::kWhite, Color::White(), SceneKit::kLayer, order);
  screen.picture = emblem.GetRef<Image>();
  screen.textBody =
      Label(engine, *card, "Body", {0, -110}, 34, "", Box({470, 100}, order, kMuted)).gameObject().GetRef<TextLabel>();
  Themed(screen.textBody->gameObject(), kDayMuted, kMuted);
  // The card's offer can be taken at once; its own look while pressed, like every button.
  GameObject& play =
      SceneKit::TextButton(engine, *card, "ButtonPlay", {0, -240}, SceneKit::kPlay, "Play",
                           [self] {
                             // The look after this handler is written out because Face switches
                             // the pressed look off; the orders are the same 41 and 42 that Face
                             // would give.
                             if (self) self->ButtonPlay();
                           },
                           {.size = {420, 100}, .fontSize = 46, .order = kInterstitialOrder + 1, .textOrder = order});
  // Relies on TextButton naming its label after the button with " Text" added. The result is used
  // without a test, so a new button name or suffix has to be changed here too.
  screen.textPlay = play.FindChild("ButtonPlay Text")->GetRef<TextLabel>();
  SceneKit::TextButton(engine, *card, "ButtonClose", {0, -345}, kPrimary, "Close",
                       [self] {
                         if (self) self->ButtonClose();
                       },
                       {.size = {260, 76}, .fontSize = 42, .order = kInterstitialOrder + 1, .textOrder = order});
  return screen.gameObject();
}

}  // namespace

// The names come from the screen classes, so a path is written in one place. This must run before
// a screen is requested by its path.
void ServicePrefabs::Register(Engine& engine) {
  engine.resources().AddPrefab(LeaderboardScreen::resourcePath, BuildLeaderboard);
  engine.resources().AddPrefab(SignInScreen::resourcePath, BuildSignIn);
  engine.resources().AddPrefab(InterstitialScreen::resourcePath, BuildInterstitial);
}

}  // namespace gridfall
