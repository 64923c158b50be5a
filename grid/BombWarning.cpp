// Hands the end of the explosion animation to the board of the running grid game, with a burst and a
// flash over the bomb's cell so the player sees what ended the game.
#include "grid/BombWarning.h"

#include "grid/Board.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"

namespace gridfall {

void BombWarning::didExploded() {
  Burst();
  // The warning sits on its bomb, on its cell, on the board that goes off.
  for (GameObject* owner = gameObject().parent(); owner; owner = owner->parent())
    if (auto* board = owner->GetComponent<Board>()) return board->Explose();
}

void BombWarning::Burst() {
  GameObject* bomb = gameObject().parent();
  if (!bomb) return;
  // What is left of the bomb is charred, its count gone.
  if (auto* sprite = bomb->GetComponent<SpriteRenderer>()) sprite->color = {0.62f, 0.5f, 0.44f, 1};
  if (GameObject* count = bomb->FindChild("BombCount")) count->SetActive(false);
  GameObject* burst = engine().Instantiate(kBurstPrefab);
  if (!burst) return;
  const float cell = bomb->lossyScale().x;
  burst->setPosition(bomb->position());
  burst->setLocalScale({cell, cell, cell});
  Animations& animations = engine().animations();
  if (GameObject* flash = burst->FindChild("Flash")) {
    animations.Animate(*flash, Animation::ScaleTo({kFlashSize, kFlashSize, 1}).Time(0.3f));
    animations.Animate(*flash, Animation::FadeTo(0).Delay(0.35f).Time(0.6f));
  }
  if (auto* effect = burst->GetComponentInChildren<ParticleEffect>(true)) effect->Play();
  engine().Destroy(*burst, kBurstSeconds);
}

}  // namespace gridfall
