// The arithmetic that lays the grid scene out from the camera view: banner, tray, board and canvas.
#pragma once

#include "platform/Math.h"

namespace gridfall::LayoutRules {

// Heights in scene units, with the camera centred at height 0.
struct GridLayout {
  float bannerHeight = 0;         // the band left for the banner at the bottom; the tray is as high
  float trayY = 0;                // the tray's centre, 1.5 banner heights above the bottom edge
  float expectedBoardHeight = 0;  // what is left between the tray and the top panel
  float boardY = 0;               // the centre of that area
  Vec2 canvasHalfSize;            // the main canvas's half size in canvas units (100 per scene unit)
};

// `view` is the camera's view size; the panels' heights are in canvas units.
GridLayout ComputeGridLayout(Vec2 view, float bannerPanelHeight, float topPanelHeight);
// The board's side: 0.8 of the granted height, unless that height reaches 0.9 of the view's width,
// where the board takes 0.9 of the width instead.
float BoardSize(float expectedBoardHeight, float viewWidth);
// The centre of tray slot `slot` (0..2) in the tray's space: -D/3, 0 and +D/3 for a view D wide.
float TraySlotX(int slot, float viewWidth);

}  // namespace gridfall::LayoutRules
