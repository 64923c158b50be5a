// The camera view box, colours from numbers and hex text, and the label count-up and fade-out.
#include "presentation/Utilities.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ObjectHandle.h"
#include "platform/TextLabel.h"

namespace gridfall {

namespace {

void RemoveAll(std::string& text, const std::string& part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

int HexByte(const std::string& text, std::size_t at) {
  const int high = HexDigit(text[at]);
  const int low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0) throw std::invalid_argument("hexToColor: \"" + text.substr(at, 2) + "\" is not a hex byte");
  return high * 16 + low;
}

// A label may sit on another object than the routine's owner, so the routine checks it is still there.
Ref<TextLabel> LabelRef(TextLabel& text) { return Ref<TextLabel>(text.gameObject().handle(), &text); }

}  // namespace

Bounds Utilities::OrthographicBounds() {
  Engine* engine = Engine::Active();
  assert(engine && engine->mainCamera() && "the camera view needs an engine with a main camera");
  const Camera& camera = *engine->mainCamera();
  const Vec2 screen = engine->screenSize();
  const float height = 2 * camera.orthographicSize;
  return {camera.gameObject().position(), {screen.x / screen.y * height, height, 0}};
}

Color Utilities::getColorFromRGBA(int red, int green, int blue, int alpha) {
  return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

Color Utilities::hexToColor(const std::string& hex) {
  std::string cleaned = hex;
  RemoveAll(cleaned, "0x");
  RemoveAll(cleaned, "#");
  if (cleaned.size() < 6) throw std::invalid_argument("hexToColor: \"" + hex + "\" has fewer than six hex digits");
  const int red = HexByte(cleaned, 0);
  const int green = HexByte(cleaned, 2);
  const int blue = HexByte(cleaned, 4);
  // Only a text of exactly eight digits carries its own alpha.
  const int alpha = cleaned.size() == 8 ? HexByte(cleaned, 6) : 255;
  return getColorFromRGBA(red, green, blue, alpha);
}

void Utilities::CoroutineIncreasePoint(GameObject& owner, TextLabel& text, float duration, int fromValue, int toValue) {
  Ref<TextLabel> label = LabelRef(text);
  float t = 0;
  auto step = [label, t, duration, fromValue, toValue](float deltaTime) mutable {
    if (!label) return false;
    if (t >= duration) {
      label->text = std::to_string(toValue);
      return false;
    }
    // Halves round to even, as the default rounding mode does.
    const float value = fromValue + (toValue - fromValue) * t / duration;
    label->text = std::to_string(static_cast<long long>(std::nearbyint(value)));
    t += deltaTime;
    return true;
  };
  owner.engine().routines().Start(owner, step, owner.engine().deltaTime());
}

void Utilities::CoroutineFadeOutText(GameObject& owner, TextLabel& text, float waitTime) {
  Ref<TextLabel> label = LabelRef(text);
  // Both phases count the durations of the frames since they began, like the count-up does.
  float waited = 0;
  float elapsed = 0;
  auto step = [label, waited, elapsed, waitTime](float deltaTime) mutable {
    if (!label) return false;
    if (waited < waitTime) {
      waited += deltaTime;
      return true;
    }
    if (elapsed >= 1) return false;
    label->color.a = 1 - elapsed;
    elapsed += deltaTime;
    return true;
  };
  owner.engine().routines().Start(owner, step, owner.engine().deltaTime());
}

}  // namespace gridfall
