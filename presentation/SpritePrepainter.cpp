// One sprite painted ahead each frame until all are.
#include "presentation/SpritePrepainter.h"

#include "platform/Engine.h"
#include "platform/Resources.h"

namespace gridfall {

void SpritePrepainter::Update() {
  // The first frames are left alone: they bring the first picture and open the sound device.
  if (done_ || ++frames_ <= 2) return;
  done_ = !engine().resources().PaintAhead();
}

}  // namespace gridfall
