// The hand's arithmetic: how high a lifted piece rides above the finger, how small it gets over the hat.
#pragma once

namespace gridfall::DragRules {

// The lift of a piece `blockHeight` high (at scale 1): half its height but at least one and a half
// cells, plus one cell, so the finger never hides it.
float LiftHeight(float blockHeight, float tileHeight);
// The uniform scale of a piece held over the hat area: 1 while it is no larger than the area's width,
// else shrunk so that its larger side is 0.8 of that width.
float HatHoverScale(float blockWidth, float blockHeight, float scaleX, float scaleY, float hatWidth);

}  // namespace gridfall::DragRules
