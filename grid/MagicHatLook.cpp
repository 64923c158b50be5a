// Eases the hat's size towards its hover size each frame, so it reads as an answer, not a jump.
#include "grid/MagicHatLook.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "records/GameData.h"

namespace gridfall {

void MagicHatLook::Update() {
  const bool spent = GameData::getSharedGamedata().numMagicHat < 1;
  if (GameObject* sprite = hatSprite.get()) {
    const float target = restingScale * (hovered ? (spent ? kSpentHoverScale : kHoverScale) : 1.0f);
    const float now = sprite->localScale().x;
    const float k = std::min(1.0f, engine().deltaTime() * 14);
    const float next = now + (target - now) * k;
    // A settled hat is left alone, so a still board moves nothing and redraws nothing.
    if (next != now || sprite->localScale().y != next) sprite->setLocalScale({next, next, next});
  }
  const Color tint = spent ? Color{0.55f, 0.55f, 0.62f, 0.5f} : Color::White();
  for (Tinted* tinted : {&hatTint_, &wandTint_}) {
    const ObjectHandle& handle = tinted == &hatTint_ ? hatSprite : wand;
    if (tinted->object != handle) {  // the renderer is looked up once per object, not every frame
      GameObject* object = handle.get();
      *tinted = {handle, object ? object->GetRef<SpriteRenderer>() : Ref<SpriteRenderer>()};
    }
    if (SpriteRenderer* renderer = tinted->renderer.get()) renderer->color = tint;
  }
  if (GameObject* glow = halo.get()) glow->SetActive(hovered && !spent);
}

}  // namespace gridfall
