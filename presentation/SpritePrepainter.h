// Paints the sprites later scenes will load, one a frame, while the start-up scene is up.
#pragma once

#include "platform/Component.h"

namespace gridfall {

// Without threads every painting runs inside a frame; painting them one at a time during the
// start-up scene keeps the menu's first frame from painting them all at once.
class SpritePrepainter : public Component {
 public:
  // Whether the start-up scene paints ahead: set by the program for a host without threads.
  static inline bool wanted = false;

  bool done() const { return done_; }

 protected:
  void Update() override;

 private:
  bool done_ = false;
  int frames_ = 0;
};

}  // namespace gridfall
