// The base of every screen: the main panel slides in from above on start and out again on close,
// while the background fades; the screen removes itself once the fade has ended.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

// Positions are those of the screen's own canvas: x to the right, y upward, origin at its
// bottom-left corner, W × H its rectangle. The main panel is a child of the screen object.
class CanvasGame : public Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kFadeSeconds = 0.2f;

  ObjectHandle panelBgr;   // faded out on close
  ObjectHandle panelMain;  // slides
  Vec3 finalPosition{};    // where the main panel rests: the canvas centre, set at the start step
  // Screens drawn over others (the house card, the sign-in question) take a higher order, and
  // are above them for Esc as well, whenever they were opened.
  int stackOrder = 0;

  CanvasGame();
  ~CanvasGame() override;
  CanvasGame(const CanvasGame&) = delete;
  CanvasGame& operator=(const CanvasGame&) = delete;

  // Places the main panel just above the top edge and slides it to rest; DidShowPanelMain follows.
  virtual void ShowPanelMain();
  virtual void DidShowPanelMain() {}
  // Slides the main panel out and fades the background; DidHidePanelMain follows the fade.
  virtual void HidePanelMain();
  // Removes the screen.
  virtual void DidHidePanelMain();

  // What Esc and the back buttons of the browser and the phone do on this screen: close it.
  virtual void Back() { HidePanelMain(); }
  // Whether Back on this screen quits the app (the main menu's); false for every other screen.
  virtual bool BackQuits() const { return false; }
  // Once the hide has begun, the screen no longer counts as open.
  bool isClosing() const { return isClosing_; }

  // The open screens of the engine, the top one first: the highest order, then the newest. Every
  // screen enters a list of its own when it is made and leaves it when it goes, so asking walks
  // only the screens, never the scene's components (the game asks on every frame).
  static std::vector<CanvasGame*> OpenScreens(const Engine& engine);
  // Whether a screen is in its close: what it leads to (a resumed game) has not happened yet.
  static bool AnyClosing(const Engine& engine);

  // The canvas size W × H.
  Vec2 CanvasSize() const;
  // Where the main panel starts and ends its slides: wholly above the top edge.
  Vec3 AboveTopEdge() const;

 protected:
  void Start() override;

 private:
  bool isClosing_ = false;
  // From canvas coordinates to the panel's local position under the screen object.
  Vec3 ToLocal(Vec3 canvasPosition) const;
};

}  // namespace gridfall
