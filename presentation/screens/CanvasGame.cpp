// The slide in, the slide out with the background fade, and the screen's own removal.
#include "presentation/screens/CanvasGame.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rectangle.h"

namespace gridfall {

namespace {

float PanelHeight(const GameObject& panel) {
  const Rectangle* rect = panel.GetComponent<Rectangle>();
  // A panel without a Rectangle counts as 0 high, so its slides start and end with its position
  // exactly on the top edge.
  return rect ? rect->height() : 0;
}

// Every screen alive in the process, oldest first; a handful at most.
std::vector<CanvasGame*>& LiveScreens() {
  // Built on first use, so the list exists before the first constructor adds to it.
  static std::vector<CanvasGame*> screens;
  return screens;
}

}  // namespace

CanvasGame::CanvasGame() { LiveScreens().push_back(this); }

CanvasGame::~CanvasGame() {
  std::vector<CanvasGame*>& screens = LiveScreens();
  // The remaining screens keep their order of creation, which OpenScreens relies on to put the
  // newest first.
  screens.erase(std::remove(screens.begin(), screens.end(), this), screens.end());
}

void CanvasGame::Start() {
  const Vec2 size = CanvasSize();
  // Must be set before ShowPanelMain, since both the slide's target and AboveTopEdge are worked
  // out from it.
  finalPosition = {size.x * 0.5f, size.y * 0.5f, 0};
  ShowPanelMain();
}

Vec2 CanvasGame::CanvasSize() const {
  const Rectangle* rect = gameObject().GetComponent<Rectangle>();
  return rect ? Vec2{rect->width(), rect->height()} : Vec2{0, 0};
}

Vec3 CanvasGame::AboveTopEdge() const {
  const GameObject* panel = panelMain.get();
  const float h = panel ? PanelHeight(*panel) : 0;
  // With a canvas 1000 high and a panel 400 high, y is 500 + 500 + 200 = 1200, so the lower edge
  // of a centred panel lies at 1000.
  return {finalPosition.x, finalPosition.y + CanvasSize().y * 0.5f + h * 0.5f, finalPosition.z};
}

Vec3 CanvasGame::ToLocal(Vec3 canvasPosition) const {
  const Rectangle* rect = gameObject().GetComponent<Rectangle>();
  // With offsetMin at (-400, -300), the canvas point (400, 300) becomes the local point (0, 0).
  const Vec2 origin = rect ? rect->offsetMin : Vec2{0, 0};
  return {canvasPosition.x + origin.x, canvasPosition.y + origin.y, canvasPosition.z};
}

void CanvasGame::ShowPanelMain() {
  GameObject* panel = panelMain.get();
  // With nothing to slide, the follow-up step is called directly, so an override of it still runs.
  if (!panel) return DidShowPanelMain();
  panel->setLocalPosition(ToLocal(AboveTopEdge()));
  engine().animations().Animate(
      *panel, Animation::MoveTo(ToLocal(finalPosition))
                  .Local()
                  .Time(kSlideSeconds)
                  .OnComplete("DidShowPanelMain", gameObject().handle(), [this] { DidShowPanelMain(); }));
}

void CanvasGame::HidePanelMain() {
  // Set before anything else, so OpenScreens skips the screen from this moment while AnyClosing
  // reports it; nothing sets it back.
  isClosing_ = true;
  if (GameObject* panel = panelMain.get())
    engine().animations().Animate(*panel, Animation::MoveTo(ToLocal(AboveTopEdge())).Local().Time(kSlideSeconds));
  GameObject* background = panelBgr.get();
  // Only the fade carries a completion step, so without a background the screen is removed at once
  // and does not wait for the slide.
  if (!background) return DidHidePanelMain();
  engine().animations().Animate(
      *background,
      Animation::FadeTo(0).Time(kFadeSeconds).OnComplete("DidHidePanelMain", gameObject().handle(), [this] {
        DidHidePanelMain();
      }));
}

void CanvasGame::DidHidePanelMain() { engine().Destroy(gameObject()); }

std::vector<CanvasGame*> CanvasGame::OpenScreens(const Engine& engine) {
  std::vector<CanvasGame*> open;
  for (CanvasGame* screen : LiveScreens()) {
    if (screen->isClosing_) continue;
    const GameObject& object = screen->gameObject();
    // The list spans the whole process, so screens of another engine are left out here, as are
    // destroyed and inactive ones.
    if (&object.engine() == &engine && !object.destroyed() && object.activeInHierarchy())
      open.insert(open.begin(), screen);
  }
  // The list is newest first by now and a stable sort keeps that among equal orders: A (0), B (1),
  // C (0), opened in that order, come out as B, C, A.
  std::stable_sort(open.begin(), open.end(),
                   [](const CanvasGame* a, const CanvasGame* b) { return a->stackOrder > b->stackOrder; });
  return open;
}

bool CanvasGame::AnyClosing(const Engine& engine) {
  for (const CanvasGame* screen : LiveScreens()) {
    const GameObject& object = screen->gameObject();
    if (screen->isClosing_ && &object.engine() == &engine && !object.destroyed()) return true;
  }
  return false;
}

}  // namespace gridfall
