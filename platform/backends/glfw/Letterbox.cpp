// The game area inside the window: the portrait aspect kept, centred, with black bars around it.
#include "platform/backends/glfw/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace gridfall {

Letterbox Letterbox::Fit(Vec2 framebuffer, float aspect) {
  Letterbox box;
  box.framebuffer_ = {std::max(0.0f, framebuffer.x), std::max(0.0f, framebuffer.y)};
  const float width = box.framebuffer_.x;
  const float height = box.framebuffer_.y;
  if (width <= 0 || height <= 0 || aspect <= 0) return box;  // an iconified window has no area
  // Whole pixels, so the viewport, the scissor and the read-back agree to the pixel.
  float areaWidth = std::round(height * aspect);
  float areaHeight = height;
  if (areaWidth > width) {
    areaWidth = width;
    areaHeight = std::min(height, std::round(width / aspect));
  }
  box.area_ = {std::floor((width - areaWidth) / 2), std::floor((height - areaHeight) / 2), areaWidth, areaHeight};
  return box;
}

Vec2 Letterbox::ToGame(Vec2 framebufferPoint) const {
  const float fromBottom = framebuffer_.y - framebufferPoint.y;
  return {framebufferPoint.x - area_.x, fromBottom - area_.y};
}

bool Letterbox::Contains(Vec2 framebufferPoint) const {
  const Vec2 game = ToGame(framebufferPoint);
  // Closed on every side: the cursor on the area's very edge is still on the game.
  return game.x >= 0 && game.y >= 0 && game.x <= area_.width && game.y <= area_.height;
}

Vec2 Letterbox::ToGameClamped(Vec2 framebufferPoint) const {
  const Vec2 game = ToGame(framebufferPoint);
  return {std::clamp(game.x, 0.0f, std::max(0.0f, area_.width)),
          std::clamp(game.y, 0.0f, std::max(0.0f, area_.height))};
}

}  // namespace gridfall
