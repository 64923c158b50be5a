// Builds the leaderboard screen, the sign-in question and the house interstitial card over the view.
#include "scenes/ServicePrefabs.h"

#include <functional>
#include <string>

#include "art/ArtPaths.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Rectangle.h"
#include "platform/TextLabel.h"
#include "presentation/SoundButton.h"
#include "presentation/Utilities.h"
#include "records/ModeTable.h"
#include "scenes/UiKit.h"
#include "services/InterstitialScreen.h"
#include "services/LeaderboardScreen.h"
#include "services/SignInScreen.h"

namespace gridfall {

namespace {

constexpr const char* kLayer = "Overlay";
constexpr Color kCard{0.16f, 0.17f, 0.24f, 1};
constexpr Color kPrimary{1.0f, 0.62f, 0.2f, 1};
constexpr Color kSecondary{0.32f, 0.55f, 0.95f, 1};
constexpr Color kMuted{0.72f, 0.74f, 0.82f, 1};

GameObject& Panel(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite,
                  Color color, int order) {
  GameObject& object = UiKit::Object(engine, name, &parent, {at.x, at.y, 0});
  UiKit::Picture(engine, object, size, sprite, color, kLayer, order);
  return object;
}

TextLabel& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, float fontSize,
                 const std::string& text, int order, Color color = Color::White()) {
  GameObject& object = UiKit::Object(engine, name, &parent, {at.x, at.y, 0});
  TextLabel& label = UiKit::Label(object, size, fontSize, color, kLayer, order);
  label.text = text;
  return label;
}

GameObject& AddButton(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color color,
                      const std::string& text, float fontSize, int order, std::function<void()> action) {
  GameObject& button = Panel(engine, parent, name, at, size, art::kPanel, color, order + 1);
  UiKit::OnClick(button, std::move(action));
  Label(engine, button, name + " Text", {0, 0}, size, fontSize, text, order + 2);
  return button;
}

// A canvas over the whole camera view with a dim that takes every press, and a card on it.
template <class Screen>
Screen& MakeScreen(Engine& engine, GameObject* parent, const std::string& name, Vec2 cardSize, float dimAlpha,
                   int order, GameObject*& card) {
  const Bounds view = Utilities::OrthographicBounds();
  GameObject& root = engine.CreateObject(name, parent);
  root.setPosition({view.center.x, view.center.y, 0});
  root.setLocalScale({0.01f, 0.01f, 0.01f});
  root.AddComponent<Rectangle>().setSize(view.size.x * 100, view.size.y * 100);
  root.AddComponent<SoundButton>();
  GameObject& dim = Panel(engine, root, "Dim", {0, 0}, {view.size.x * 100, view.size.y * 100}, art::kWhite,
                          {0, 0, 0, dimAlpha}, order);
  card = &Panel(engine, root, "Card", {0, 0}, cardSize, art::kPanel, kCard, order);
  auto& screen = root.AddComponent<Screen>();
  screen.panelBgr = dim.handle();
  screen.panelMain = card->handle();
  return screen;
}

// Each screen draws in its own band of orders, so the house card covers a pause screen and the
// sign-in question covers everything.
constexpr int kLeaderboardOrder = 20;
constexpr int kInterstitialOrder = 40;
constexpr int kSignInOrder = 60;

void BuildLeaderboardRows(Engine& engine, GameObject& card, LeaderboardScreen& screen) {
  const int order = kLeaderboardOrder + 2;
  for (int i = 0; i < LeaderboardScreen::kRows; ++i) {
    const float y = 215 - i * 50.0f;
    const std::string n = std::to_string(i + 1);
    TextLabel& rank = Label(engine, card, "Rank" + n, {-200, y}, {60, 46}, 32, "", order);
    rank.alignment = TextAlignment::Right;
    TextLabel& name = Label(engine, card, "Name" + n, {-35, y}, {250, 46}, 32, "", order);
    name.alignment = TextAlignment::Left;
    TextLabel& score = Label(engine, card, "Score" + n, {160, y}, {130, 46}, 32, "", order);
    score.alignment = TextAlignment::Right;
    screen.rowRanks.push_back(rank.gameObject().GetRef<TextLabel>());
    screen.rowNames.push_back(name.gameObject().GetRef<TextLabel>());
    screen.rowScores.push_back(score.gameObject().GetRef<TextLabel>());
  }
}

GameObject& BuildLeaderboard(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = MakeScreen<LeaderboardScreen>(engine, parent, "CanvasLeaderboard", {520, 900}, 0.7f,
                                               kLeaderboardOrder, card);
  Ref<LeaderboardScreen> self = screen.gameObject().GetRef<LeaderboardScreen>();
  Label(engine, *card, "Title", {0, 392}, {480, 80}, 62, "Leaderboards", kLeaderboardOrder + 2);
  for (int tab = 0; tab < ModeTable::kCount; ++tab) {
    GameObject& button =
        AddButton(engine, *card, std::string("Tab") + ModeTable::kModes[tab].name, {-160.0f + tab * 160.0f, 300},
                  {150, 72}, kSecondary, ModeTable::kModes[tab].name, 38, kLeaderboardOrder, [self, tab] {
                    if (self) self->ButtonTab(tab);
                  });
    screen.tabs.push_back(button.GetRef<Image>());
  }
  BuildLeaderboardRows(engine, *card, screen);
  screen.textStatus = Label(engine, *card, "Status", {0, 60}, {480, 60}, 42, "", kLeaderboardOrder + 2, kMuted)
                          .gameObject().GetRef<TextLabel>();
  screen.textFooter = Label(engine, *card, "Footer", {0, -300}, {480, 50}, 34, "", kLeaderboardOrder + 2, kMuted)
                          .gameObject().GetRef<TextLabel>();
  AddButton(engine, *card, "ButtonClose", {0, -380}, {300, 90}, kPrimary, "Close", 50, kLeaderboardOrder, [self] {
    if (self) self->ButtonClose();
  });
  return screen.gameObject();
}

GameObject& BuildSignIn(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = MakeScreen<SignInScreen>(engine, parent, "CanvasSignIn", {500, 600}, 0.6f, kSignInOrder, card);
  Ref<SignInScreen> self = screen.gameObject().GetRef<SignInScreen>();
  const int order = kSignInOrder + 2;
  Label(engine, *card, "Title", {0, 220}, {460, 80}, 64, "Play online?", order);
  Label(engine, *card, "Body", {0, 105}, {460, 100}, 34, "Your best scores go to\nthe online leaderboards.", order, kMuted);
  screen.textName = Label(engine, *card, "Name", {0, 10}, {460, 50}, 34, "", order).gameObject().GetRef<TextLabel>();
  AddButton(engine, *card, "ButtonSignIn", {0, -110}, {380, 110}, kPrimary, "Sign in", 56, kSignInOrder, [self] {
    if (self) self->ButtonSignIn();
  });
  AddButton(engine, *card, "ButtonNotNow", {0, -235}, {380, 110}, kSecondary, "Not now", 56, kSignInOrder, [self] {
    if (self) self->ButtonNotNow();
  });
  return screen.gameObject();
}

GameObject& BuildInterstitial(Engine& engine, GameObject* parent) {
  GameObject* card = nullptr;
  auto& screen = MakeScreen<InterstitialScreen>(engine, parent, "CanvasInterstitial", {500, 800}, 0.92f,
                                                kInterstitialOrder, card);
  Ref<InterstitialScreen> self = screen.gameObject().GetRef<InterstitialScreen>();
  const int order = kInterstitialOrder + 2;
  Label(engine, *card, "Tag", {0, 345}, {200, 40}, 28, "Advert", order, kMuted);
  screen.textHeadline = Label(engine, *card, "Headline", {0, 250}, {470, 80}, 56, "", order).gameObject().GetRef<TextLabel>();
  UiKit::Gradient(*screen.textHeadline, {1.0f, 0.86f, 0.4f, 1}, {1.0f, 0.5f, 0.2f, 1});
  GameObject& emblem = UiKit::Object(engine, "Emblem", card, {0, 40, 0});
  UiKit::Picture(engine, emblem, {220, 220}, art::kWhite, Color::White(), kLayer, order);
  screen.picture = emblem.GetRef<Image>();
  screen.textBody = Label(engine, *card, "Body", {0, -160}, {470, 100}, 34, "", order, kMuted).gameObject().GetRef<TextLabel>();
  AddButton(engine, *card, "ButtonClose", {0, -310}, {300, 100}, kPrimary, "Close", 54, kInterstitialOrder, [self] {
    if (self) self->ButtonClose();
  });
  return screen.gameObject();
}

}  // namespace

void ServicePrefabs::Register(Engine& engine) {
  engine.resources().AddPrefab(LeaderboardScreen::resourcePath, BuildLeaderboard);
  engine.resources().AddPrefab(SignInScreen::resourcePath, BuildSignIn);
  engine.resources().AddPrefab(InterstitialScreen::resourcePath, BuildInterstitial);
}

}  // namespace gridfall
