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
    sprite->setLocalScale({next, next, next});
  }
  const Color tint = spent ? Color{0.55f, 0.55f, 0.62f, 0.5f} : Color::White();
  for (const ObjectHandle& handle : {hatSprite, wand})
    if (GameObject* object = handle.get())
      if (auto* renderer = object->GetComponent<SpriteRenderer>()) renderer->color = tint;
  if (GameObject* glow = halo.get()) glow->SetActive(hovered && !spent);
}

}  // namespace gridfall
