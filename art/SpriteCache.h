// The process's paintings of the generated sprites, each painted once and shared by every engine.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/Sprite.h"

namespace gridfall::art {

// A painting depends only on its resource path, which names the skin and the sprite (each painter
// paints at one size), and a sprite never changes once painted, so a second engine, a test's or a benchmark's, or a
// reloaded scene takes the first one's sprite instead of painting it again.
class SpriteCache {
 public:
  static SpriteCache& Shared();

  // The sprite painted for `path`, made with `paint` the first time; a painter on a `PixelCanvas` is
  // only measured then, and paints when the sprite's bytes are first read.
  // Two threads asking at once may both paint; the first to finish is kept, and both get it.
  SpritePtr Get(const std::string& path, const std::function<SpritePtr()>& paint);

  // Drops every painting: the next request paints again. The sprites already handed out stay valid.
  void Clear();

  int paintings() const;  // how many sprites were painted since the last Clear

 private:
  // The sprite `paint` makes, with its bytes painted at their first read.
  static SpritePtr PaintedWhenRead(const std::function<SpritePtr()>& paint);

  mutable std::mutex mutex_;
  std::map<std::string, SpritePtr> sprites_;
  int paintings_ = 0;
};

}  // namespace gridfall::art
