// Banner band, tray and board heights from the camera view, the board's size and the tray slots.
#include "grid/LayoutRules.h"

namespace gridfall::LayoutRules {

GridLayout ComputeGridLayout(Vec2 view, float bannerPanelHeight, float topPanelHeight) {
  const float hw = view.x * 0.5f, hh = view.y * 0.5f;
  GridLayout layout;
  layout.canvasHalfSize = {hw * 100, hh * 100};
  const float a = bannerPanelHeight / 100;
  layout.bannerHeight = a;
  layout.trayY = a * 0.5f + a - hh;
  layout.expectedBoardHeight = view.y - a - a - topPanelHeight / 100;
  layout.boardY = layout.expectedBoardHeight * 0.5f + 2 * a - hh;
  return layout;
}

float BoardSize(float expectedBoardHeight, float viewWidth) {
  return expectedBoardHeight < 0.9f * viewWidth ? 0.8f * expectedBoardHeight : 0.9f * viewWidth;
}

float TraySlotX(int slot, float viewWidth) { return viewWidth / 3 * (slot + 0.5f) - viewWidth / 2; }

}  // namespace gridfall::LayoutRules
