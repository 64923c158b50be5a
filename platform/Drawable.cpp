// Drawables: the world matrix, from the engine's tree walk when it has one at hand.
#include "platform/Drawable.h"

#include "platform/GameObject.h"

namespace gridfall {

Mat4 Drawable::WorldMatrix() const { return drawMatrix_ ? *drawMatrix_ : gameObject().localToWorld(); }

}  // namespace gridfall
