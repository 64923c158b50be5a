// Helpers shared by the games: the camera view box, colours from numbers and hex text, label count-up and fade-out.
#pragma once

#include <string>

#include "platform/Math.h"

namespace gridfall {

class GameObject;
class TextLabel;

// A box: centre and size, in scene units.
struct Bounds {
  Vec3 center{};
  Vec3 size{};
};

class Utilities {
 public:
  // The box the main camera sees: centred on the camera, (W / H × 2 × s) by (2 × s).
  static Bounds OrthographicBounds();
  static Color getColorFromRGBA(int red, int green, int blue, int alpha);
  // "#RRGGBB", "0xRRGGBB" or "RRGGBBAA"; throws std::invalid_argument on malformed text.
  static Color hexToColor(const std::string& hex);
  // Counts a label up from `fromValue` to `toValue` over `duration`, as a routine on `owner`.
  static void CoroutineIncreasePoint(GameObject& owner, TextLabel& text, float duration, int fromValue, int toValue);
  // Waits, then fades the label's alpha out over one second, as a routine on `owner`.
  static void CoroutineFadeOutText(GameObject& owner, TextLabel& text, float waitTime);
};

}  // namespace gridfall
