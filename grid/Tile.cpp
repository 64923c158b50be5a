// A cell's colour and skin, and its bomb: arming, counting down, the warning and the explosion's start.
#include "grid/Tile.h"

#include "grid/core/GridRules.h"

#include "grid/Bomb.h"
#include "grid/GameController.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "presentation/AudioManager.h"
#include "presentation/GameNames.h"
#include "presentation/ThemeModeController.h"

namespace gridfall {

namespace {

SpritePtr CellSprite(int colourIndex) {
  // Cells may be drawn before any theme component has started (a bare test scene).
  if (!ThemeModeController::currentSkin) ThemeModeController::InitTheme();
  return ThemeModeController::currentSkin->GetBlockSprite(colourIndex);
}

}  // namespace

void Tile::ShowColour(int colourIndex) {
  shapeName = colourIndex;
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {
    sprite->sprite = CellSprite(colourIndex);
    sprite->sortingOrder = colourIndex;
  }
}

void Tile::UpdateSkin() {
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->sprite = CellSprite(sprite->sortingOrder);
}

void Tile::SetHaveBomb() { SetHaveBomb(kNewBombCount, true); }

void Tile::SetHaveBomb(int bombCountVal, bool effect) {
  if (bombCountVal == 0) return;
  isHaveBomb = true;
  bombCount = bombCountVal;
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->enabled = false;

  GameObject* bomb = engine().Instantiate(Prefabs::kBomb, &gameObject());
  if (bomb) {
    bomb->setLocalScale(Vec3::One());
    bomb->setLocalPosition({});
    bombObject = bomb->handle();
    ShowCount();
    if (effect) {
      AudioManager::Play(&AudioManager::bombOpen);
      engine().animations().Animate(*bomb, Animation::RotateTo({0, 0, 0}).Time(2.0f).Local());
      // The turn is over in a blink, so the new bomb also swells out of its cell: the player sees it arrive.
      engine().animations().Animate(*bomb,
                                    Animation::ScaleFrom(Vec3{0.2f, 0.2f, 0.2f}).Time(0.6f).WithEase(Ease::OutBack));
    } else {
      // The template stands turned away; a restored bomb faces the player at once.
      bomb->setLocalEulerAngles(bomb->localEulerAngles() + Vec3{0, -90, 0});
    }
  }
  if (bombCount <= kWarningCount) ShowWarning();
  // One subscription per cell, however often a bomb is armed on it.
  engine().notifications().Unsubscribe(kCountdownNotification, this);
  engine().notifications().Subscribe(kCountdownNotification, this, [this](const void*) { DecreaseBombCount(); });
}

void Tile::DecreaseBombCount() {
  if (isRemoved) return;
  const GridRules::Countdown next = GridRules::CountDown(bombCount);
  bombCount = next.count;
  ShowCount();
  if (next.exploded) {
    // Input stops at once; the game ends when the explosion and the shake are over.
    if (GameController* controller = GameController::sharedGameController) controller->BombWillExplode();
    if (GameObject* bomb = bombObject.get())
      if (GameObject* warning = bomb->FindChild("BombWarning"))
        if (auto* animator = warning->GetComponent<Animator>()) animator->SetBool("isExploded", true);
  }
  if (next.warns) ShowWarning();
}

void Tile::ShowWarning() {
  if (GameObject* bomb = bombObject.get())
    if (GameObject* warning = bomb->FindChild("BombWarning")) warning->SetActive(true);
}

void Tile::ShowCount() {
  if (GameObject* bomb = bombObject.get())
    if (auto* shown = bomb->GetComponent<Bomb>()) shown->ShowCount(bombCount);
}

void Tile::OnDestroy() {
  if (isHaveBomb) engine().notifications().Unsubscribe(kCountdownNotification, this);
}

}  // namespace gridfall
